#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/LoginUserInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

// The moderation panel of the "AdminPanel" scene: looks an account up by login name, shows its
// record, bans it with a reason, lifts a ban, changes its role and sets its gems. Every request
// names the acting staff account and carries its session; the server acts only for staff.
class kt_BanManagerPro : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::InputField> SearchInput;
    Platform::Ref<Platform::InputField> ReasonText;
    Platform::Ref<Platform::Text> UserNameText;
    Platform::Ref<Platform::Text> KillsText;
    Platform::Ref<Platform::Text> Cash;
    Platform::Ref<Platform::Text> ScoreText;
    Platform::Ref<Platform::Text> DeathsText;
    Platform::Ref<Platform::Text> PlayTimeText;
    Platform::Ref<Platform::Text> IPText;
    Platform::Ref<Platform::Text> StatusText;
    Platform::Ref<Platform::Text> LogText;
    // 0 and 1: the reason input and the ban button; 2: the unban button.
    std::vector<Platform::Ref<Platform::GameObject>> BanUI;
    // One per role, indexed by its LoginUserInfo::Status value.
    std::vector<Platform::Ref<Platform::Button>> StatusButtons;
    Platform::Ref<Platform::GameObject> LoadingUI;
    Platform::Ref<Platform::InputField> Coin;
    std::optional<LoginUserInfo> CurrentUser;
    bool isRequesting = false;

    void Search();
    void Ban();
    void UnBan();
    void ChangeStatus(int newstatus);
    void ChangeCoin();
    void LoadLevel(const std::string& l);
    void ShowUserInfo(const LoginUserInfo& info);
    static std::string Md5Sum(const std::string& input);

    // The record of a lookup reply; none without "success" in field 0 or with fewer than ten
    // fields.
    static std::optional<LoginUserInfo> ParseLookup(const std::vector<std::string>& fields);

    // A request of the panel is on its way.
    bool busy() const { return isRequesting || changing_ > 0; }

    void Start() override;

  private:
    Platform::Routine SearchRoutine(std::string name);
    Platform::Routine BanRoutine(bool ban, std::string reason);
    enum class Update { Role, Gems };
    Platform::Routine UpdateRoutine(Update update, int value);
    void ShowBanControls(bool banned);
    void SetStatusButtons(bool interactable, int except);
    void ShowLoading(bool show);
    Platform::WebForm StaffForm(const std::string& name) const;
    int changing_ = 0;
};

}  // namespace Toffola::Accounts
