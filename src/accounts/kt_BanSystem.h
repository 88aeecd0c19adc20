#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

class kt_Portalis;

// The ban list on the sign-in screen: fetched once at start, it blocks guest play on a banned
// device address and refuses sign-in for a banned login name.
class kt_BanSystem : public Platform::Behaviour {
  public:
    struct BanUserInfo {
        std::string User;
        std::string Reason;
        std::string IP;
        std::string BannedBy;
    };

    Platform::Ref<Platform::GameObject> CheckingBanUI;
    Platform::Ref<Platform::GameObject> BannedUI;
    Platform::Ref<Platform::Text> BannedText;
    std::vector<BanUserInfo> BanList;
    Platform::Ref<kt_Portalis> Login;

    // Fetches the list (after a second) and checks this device against it.
    void Process();
    // True (with the banned notice shown) when the list holds `username`.
    bool CheckBanAccount(const std::string& username);
    void OnBan(int id);
    // The banned notice for an account the server reports as banned.
    void ShowBanned(const std::string& reason, const std::string& bannedBy);
    void ShowChecking(bool show);
    bool processing() const { return processing_; }

    // The entries of a ban-list reply (lines of four "|"-separated fields; the "result" line,
    // empty lines and lines of fewer fields are not entries). `malformed` counts the latter.
    static std::vector<BanUserInfo> ParseList(const std::string& reply, int* malformed = nullptr);

    void Start() override;

  private:
    Platform::Routine ProcessRoutine();
    void DeviceCheck();
    void EnableGuest();

    bool processing_ = false;
};

}  // namespace Toffola::Accounts
