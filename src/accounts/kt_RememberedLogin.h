#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/credentials/CredentialVault.h"

namespace Toffola::Accounts {

// The remembered sign-in: the user name in the key-value store under "login.remember.bool",
// the password under "pass.remember.bool" only in the credential store's protected form. A
// password found there in clear is still read and replaced by the protected form at the next
// store.
class kt_RememberedLogin {
  public:
    static constexpr const char* REMEMBER_KEY = "login.remember.bool";
    static constexpr const char* REMEMBER_KEY2 = "pass.remember.bool";

    // The credential key lives in `directory` (the data directory by default).
    explicit kt_RememberedLogin(std::filesystem::path directory = {});

    std::string UserName() const;
    // The password, empty when none is remembered or it cannot be opened (logged once).
    std::string Password();
    // Remembers both (written to disk at once); empty values forget them. Storing the values
    // already remembered changes nothing.
    void Store(const std::string& user, const std::string& password);
    void Forget() { Store({}, {}); }
    // Counts the changes stored by this process: a refresh that was refused its credentials
    // tries again only after new ones are stored.
    unsigned generation() const { return generation_; }

  private:
    Platform::CredentialVault vault_;
    // The last stored text opened, so a damaged one is reported once, not once a frame.
    std::string lastStored_;
    std::string lastPassword_;
    bool opened_ = false;
    unsigned generation_ = 0;
};

}  // namespace Toffola::Accounts
