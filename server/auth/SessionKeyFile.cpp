/*
 * Keeps the session signing key as one line of hexadecimal text in a file. Load creates the file
 * if it is missing, narrows its permissions, then reads and decodes it. Rotate writes a new key
 * beside the file and renames it into place; a process sees that key at its next Load.
 */
#include "server/auth/SessionKeyFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace Toffola::Server {

namespace {
constexpr const char* kLegacyName = "session-key";  // where older versions kept it
}  // namespace

std::string SessionKeyFile::Fresh() {
    unsigned char key[kKeyBytes];
    randombytes_buf(key, sizeof key);
    char hex[kKeyBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, key, sizeof key);
    // Wipes the raw key from the stack, where it would otherwise linger after the return.
    sodium_memzero(key, sizeof key);
    return hex;
}

std::string SessionKeyFile::Decode(const std::string& hex, const std::filesystem::path& file) {
    std::string key(hex.size() / 2, '\0');
    std::size_t length = 0;
    // Newlines are skipped, and any other character that is not a hex digit makes the call fail.
    // 64 digits give exactly the 32 bytes required; a longer key is accepted whole.
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.data(),
                       hex.size(), "\n", &length, nullptr) != 0 ||
        length < kKeyBytes)
        throw std::runtime_error("the session key in " + file.string() + " is damaged");
    key.resize(length);
    return key;
}

bool SessionKeyFile::Write(const std::filesystem::path& path, const std::string& hex,
                           bool exclusive) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0600);
    if (fd < 0) {
        // With O_EXCL the system lets just one process create the file; losing that race is a
        // normal result, not an error.
        if (exclusive && errno == EEXIST) return false;
        throw std::runtime_error("cannot write the session key file " + path.string());
    }
    const std::string text = hex + "\n";
    // A short write counts as a failure. The fsync puts the key on disk before Rotate renames the
    // file over the old one.
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write the session key file " + path.string());
    return true;
}

std::string SessionKeyFile::Load(const std::filesystem::path& file, IStorage& storage) {
    if (!std::filesystem::exists(file)) {
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        Write(file, Fresh(), true);  // false: another process made it first
        storage.ForgetServerSecret(kLegacyName);
    }
    // Runs for existing files too, so one that was created or copied with wider permissions is
    // narrowed before use.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(file, std::ios::binary);
    std::string hex;
    if (!in || !std::getline(in, hex))
        throw std::runtime_error("cannot read the session key file " + file.string());
    return Decode(hex, file);
}

void SessionKeyFile::Rotate(const std::filesystem::path& file) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    const auto temporary = std::filesystem::path(file.string() + ".new");
    std::filesystem::remove(temporary);  // left by a rotation that failed: its mode is unknown
    // The temporary file sits in the same directory, so the rename stays within one file system
    // and replaces the old key in a single step.
    Write(temporary, Fresh(), false);
    std::filesystem::rename(temporary, file);
}

}  // namespace Toffola::Server
