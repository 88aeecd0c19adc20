#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Toffola::Platform {

// Keeps remembered secrets (the player's password) only in protected form: encrypted and
// authenticated with libsodium's secretbox under a random key kept in credential.key in the data
// directory, created atomically and readable only by the user (0600). The protected text is
// what goes into the key-value store; without the key file it is useless. (The desktop's Secret
// Service is not used.) Nothing here logs a secret or its protected form.
class CredentialVault {
  public:
    // The data directory by default (PlayerPrefs::DataDirectory()).
    explicit CredentialVault(std::filesystem::path directory = {});
    ~CredentialVault();
    CredentialVault(const CredentialVault&) = delete;
    CredentialVault& operator=(const CredentialVault&) = delete;

    // "sv1:" followed by base64 of nonce and ciphertext; none (logged) when no key can be had.
    std::optional<std::string> Protect(const std::string& secret);
    // The secret, or none (logged as a warning) for text this vault's key did not protect,
    // was altered, or is not protected at all.
    std::optional<std::string> Unprotect(const std::string& protectedText);
    // True for text in the protected form (whether or not this key made it).
    static bool IsProtected(const std::string& text);

    std::filesystem::path keyPath() const { return directory_ / "credential.key"; }

  private:
    // Reads the key file, or creates it when absent (a damaged one is moved aside).
    bool EnsureKey();

    std::filesystem::path directory_;
    std::vector<unsigned char> key_;
};

}  // namespace Toffola::Platform
