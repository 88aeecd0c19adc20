#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

// The profile window: the signed-in record, and changing the nick name or the password (both
// need the password typed at sign-in). Its messages clear themselves after 5 seconds.
class kt_UserProfile : public Platform::Behaviour {
  public:
    static inline kt_UserProfile* Instance = nullptr;

    Platform::Ref<Platform::Text> NameText;
    Platform::Ref<Platform::Text> ProfileNameText;
    Platform::Ref<Platform::Text> ScoreText;
    Platform::Ref<Platform::Text> KillsText;
    Platform::Ref<Platform::Text> DeathsText;
    Platform::Ref<Platform::Text> PlayTimeText;
    Platform::Ref<Platform::Text> CoinsText;
    Platform::Ref<Platform::Text> CoinsText2;
    Platform::Ref<Platform::GameObject> ClanText;
    Platform::Ref<Platform::GameObject> ProfileWindow;
    Platform::Ref<Platform::GameObject> SettingsWindow;
    Platform::Ref<Platform::GameObject> ChangeNameWindow;
    Platform::Ref<Platform::GameObject> SuccessWindow;
    Platform::Ref<Platform::GameObject> ChangeNameButton;
    Platform::Ref<Platform::InputField> CurrentPassNick;
    Platform::Ref<Platform::InputField> NewNickInput;
    Platform::Ref<Platform::InputField> CurrentPassInput;
    Platform::Ref<Platform::InputField> NewPassInput;
    Platform::Ref<Platform::InputField> RePassInput;
    Platform::Ref<Platform::Text> MessageText;

    void ChangeNick();
    void ChangePassword();
    // Shows a message in the window's message line, cleared 5 seconds later.
    void ShowMessage(const std::string& text);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Fill();
    Platform::Routine ChangeNickRoutine(std::string nick);
    Platform::Routine ChangePasswordRoutine(std::string current, std::string next);
};

}  // namespace Toffola::Accounts
