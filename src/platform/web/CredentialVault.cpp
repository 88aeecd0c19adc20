// The credential vault of the web build. A secret is encrypted (AES-GCM) under a key the
// browser made non-extractable: the page can use it but never read it, and it lives in the
// page's IndexedDB. What goes into the key-value store is "wv1:" and the name of the sealed
// entry, never the secret. The page opens every sealed entry before the game starts (the
// browser's crypto answers asynchronously) and seals new ones in the background; without
// WebCrypto (a page not served from localhost or over HTTPS) or IndexedDB nothing is
// remembered.

#include "platform/credentials/CredentialVault.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace {

constexpr const char* kPrefix = "wv1:";

// clang-format off
// The entry's name (malloc'd), or null when the page has no vault.
EM_JS(char*, toffola_vault_seal, (const char* secret), {
    return Module.toffolaPage.toC(Module.toffolaPage.vaultSeal(UTF8ToString(secret)));
});
// The secret (malloc'd), or null when no entry of that name was opened.
EM_JS(char*, toffola_vault_open, (const char* name), {
    return Module.toffolaPage.toC(Module.toffolaPage.vaultOpen(UTF8ToString(name)));
});
// clang-format on

std::optional<std::string> Take(char* text) {
    if (text == nullptr) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

}  // namespace

CredentialVault::CredentialVault(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

CredentialVault::~CredentialVault() = default;

bool CredentialVault::EnsureKey() {
    return true;
}

std::optional<std::string> CredentialVault::Protect(const std::string& secret) {
    auto name = Take(toffola_vault_seal(secret.c_str()));
    if (!name) {
        Log::Error(
            "CredentialVault: this browser keeps no sealed secrets here (WebCrypto needs a page "
            "from localhost or HTTPS, and IndexedDB); the password is not remembered");
        return std::nullopt;
    }
    return kPrefix + *name;
}

std::optional<std::string> CredentialVault::Unprotect(const std::string& protectedText) {
    if (!IsProtected(protectedText)) {
        Log::Warning("CredentialVault: a remembered secret is not in protected form; ignored");
        return std::nullopt;
    }
    auto secret =
        Take(toffola_vault_open(protectedText.c_str() + std::char_traits<char>::length(kPrefix)));
    if (!secret)
        Log::Warning("CredentialVault: a remembered secret does not open in this browser; ignored");
    return secret;
}

bool CredentialVault::IsProtected(const std::string& text) {
    return text.rfind(kPrefix, 0) == 0;
}

}  // namespace Toffola::Platform
