/*
 * Keeps one user name and password in PlayerPrefs, the password sealed by the vault, and caches
 * the last opened password against the stored text it came from.
 */
#include "accounts/kt_RememberedLogin.h"

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Accounts {

using Platform::PlayerPrefs;

kt_RememberedLogin::kt_RememberedLogin(std::filesystem::path directory)
    : vault_(std::move(directory)) {}

std::string kt_RememberedLogin::UserName() const {
    return PlayerPrefs::GetString(REMEMBER_KEY);
}

std::string kt_RememberedLogin::Password() {
    const std::string stored = PlayerPrefs::GetString(REMEMBER_KEY2);
    // Comparing the stored text, not the flag alone, makes a changed value get opened again while
    // repeated calls skip the vault.
    if (opened_ && stored == lastStored_) return lastPassword_;
    lastStored_ = stored;
    opened_ = true;
    if (stored.empty())
        lastPassword_.clear();
    else if (!Platform::CredentialVault::IsProtected(stored))
        lastPassword_ = stored;  // an older clear value; protected at the next store
    else
        lastPassword_ = vault_.Unprotect(stored).value_or("");
    return lastPassword_;
}

void kt_RememberedLogin::Store(const std::string& user, const std::string& password) {
    // Storing what is remembered already writes nothing (every sign-in stores).
    if (user == UserName() && password == Password()) return;
    std::string stored;
    if (!password.empty()) {
        if (auto sealed = vault_.Protect(password))
            stored = *sealed;
        else
            Platform::Log::Warning("The password cannot be remembered on this device");
    }
    // If sealing failed, the user name is blanked too, so no name is left without its password; an
    // empty password passed on purpose keeps the name.
    PlayerPrefs::SetString(REMEMBER_KEY, stored.empty() && !password.empty() ? "" : user);
    PlayerPrefs::SetString(REMEMBER_KEY2, stored);
    PlayerPrefs::Save();
    ++generation_;
}

}  // namespace Toffola::Accounts
