/*
 * Encrypts secrets into prefixed base64 text and opens such text again, using one key per
 * directory. Protect() and Unprotect() both go through EnsureKey() first, which initialises
 * libsodium, then loads or creates the key file and keeps the key in memory until destruction.
 * Failures are logged and come back as an empty optional.
 */
#include "platform/credentials/CredentialVault.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsFile.h"

namespace Toffola::Platform {

namespace {

// Written by Protect() and tested by IsProtected(); changing it makes text already stored
// unrecognisable.
constexpr const char* kPrefix = "sv1:";
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

bool SodiumReady() {
    // sodium_init() returns 1 when the library was already initialised, so only a negative value
    // is a failure. The result is kept for the life of the process and a failure is not retried.
    static const bool ready = sodium_init() >= 0;
    if (!ready) Log::Error("CredentialVault: libsodium could not be initialised");
    return ready;
}

// Writes the new key to a private temporary file and links it into place, so a key another
// process made first is never replaced. Returns false when the key file exists already.
bool CreateKeyFile(const std::filesystem::path& path, const std::vector<unsigned char>& key,
                   std::string& error) {
    // Placed beside the key file because a hard link cannot cross file systems. mkstemp() fills in
    // the X's in place, so the later calls use the real name.
    std::string temporary = path.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());  // mode 0600
    if (fd < 0) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // Synced before the link, so the key file's name does not appear before its content is on
    // disk.
    bool written =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link() fails if the name is taken, whereas rename() would replace another process's key.
    bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
    if (!linked) error = "cannot create " + path.string() + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    // Syncing the directory makes the new name itself last through a crash.
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return linked;
}

}  // namespace

CredentialVault::CredentialVault(std::filesystem::path directory)
    : directory_(directory.empty() ? PlayerPrefs::DataDirectory() : std::move(directory)) {}

CredentialVault::~CredentialVault() {
    // sodium_memzero() is used because a plain memset() just before the memory is freed may be
    // optimised away.
    if (!key_.empty()) sodium_memzero(key_.data(), key_.size());
}

bool CredentialVault::EnsureKey() {
    if (!key_.empty()) return true;
    if (!SodiumReady()) return false;
    std::string error;
    if (!PlayerPrefsFile::EnsureDirectory(directory_, error)) {
        Log::Error("CredentialVault: " + error);
        return false;
    }
    const std::filesystem::path path = keyPath();
    // Two rounds settle a race: if another process links its key between the read and the creation
    // here, CreateKeyFile() fails and the second round reads that key.
    for (int attempt = 0; attempt < 2; ++attempt) {
        error.clear();
        if (auto bytes = PlayerPrefsFile::ReadAll(path, error)) {
            struct stat st {};
            // The mask picks the group and other bits: 0644 leaves 044 and is tightened, 0600
            // leaves 0.
            if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
                Log::Warning("CredentialVault: " + path.string() +
                             " was readable by others; now readable only by its owner");
                ::chmod(path.c_str(), 0600);
            }
            if (bytes->size() == crypto_secretbox_KEYBYTES) {
                key_.assign(bytes->begin(), bytes->end());
                sodium_memzero(bytes->data(), bytes->size());
                return true;
            }
            const std::string aside = path.string() + ".corrupt";
            std::error_code ec;
            std::filesystem::rename(path, aside, ec);
            Log::Error("CredentialVault: " + path.string() + " is damaged; kept as " + aside +
                       " and replaced (remembered passwords must be entered again)");
        } else if (!error.empty()) {
            // A file that exists but cannot be read ends here rather than leading to a new key,
            // which could not open the secrets already stored.
            Log::Error("CredentialVault: " + error);
            return false;
        }
        std::vector<unsigned char> fresh(crypto_secretbox_KEYBYTES);
        randombytes_buf(fresh.data(), fresh.size());
        if (CreateKeyFile(path, fresh, error)) {
            key_ = std::move(fresh);
            return true;
        }
        sodium_memzero(fresh.data(), fresh.size());
        // Another process may have made the key first: read that one.
    }
    Log::Error("CredentialVault: " + error);
    return false;
}

std::optional<std::string> CredentialVault::Protect(const std::string& secret) {
    if (!EnsureKey()) return std::nullopt;
    // Laid out as nonce, then authentication tag and ciphertext. An 8-byte secret takes 24 + 16 +
    // 8 = 48 bytes, so 64 base64 characters after the prefix.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   secret.size());
    unsigned char* nonce = box.data();
    // A fresh nonce for each call, since secretbox must not use one twice with the same key. The
    // same secret therefore gives different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                          nonce, key_.data());
    std::string encoded(sodium_base64_ENCODED_LEN(box.size(), kBase64), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), kBase64);
    // The encoded length counts the terminating zero, which is cut off here.
    encoded.resize(std::strlen(encoded.c_str()));
    return kPrefix + encoded;
}

std::optional<std::string> CredentialVault::Unprotect(const std::string& protectedText) {
    if (!IsProtected(protectedText)) {
        Log::Warning("CredentialVault: a remembered secret is not in protected form; ignored");
        return std::nullopt;
    }
    if (!EnsureKey()) return std::nullopt;
    const std::string encoded = protectedText.substr(std::strlen(kPrefix));
    std::vector<unsigned char> box(encoded.size());
    size_t length = 0;
    // Shorter data is refused below, because the unsigned subtractions that follow would wrap
    // around. Exactly this length is a valid empty secret.
    const size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (encoded.empty() ||
        sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &length,
                          nullptr, kBase64) != 0 ||
        length < overhead) {
        Log::Warning("CredentialVault: a remembered secret is damaged; ignored");
        return std::nullopt;
    }
    std::string secret(length - overhead, '\0');
    // The tag is checked before anything is decrypted, so altered text and a different key both
    // end here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, box.data(),
                                   key_.data()) != 0) {
        Log::Warning(
            "CredentialVault: a remembered secret does not open with this device's key; "
            "ignored");
        return std::nullopt;
    }
    return secret;
}

bool CredentialVault::IsProtected(const std::string& text) {
    return text.rfind(kPrefix, 0) == 0;
}

}  // namespace Toffola::Platform
