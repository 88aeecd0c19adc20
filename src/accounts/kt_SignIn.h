#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Toffola::Accounts {

class LoginUserInfo;

// The sign-in form: user name, password and the remember toggle; after a sign-in it shows the
// record's totals.
class kt_SignIn : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::InputField> UserNameInput;
    Platform::Ref<Platform::InputField> PasswordInput;
    Platform::Ref<Platform::Toggle> RememberToggle;
    Platform::Ref<Platform::Text> KillStatic;
    Platform::Ref<Platform::Text> Deathstatic;
    Platform::Ref<Platform::Text> ScoreStatic;
    Platform::Ref<Platform::Text> PlayTimeStatic;
    Platform::Ref<Platform::Text> CoinsText;
    Platform::Ref<Platform::GameObject> ClanNameText;

    // The sign-in button.
    void SignIn();
    // The form is being deactivated by a panel change: with both inputs filled (remembered
    // credentials right after start) this signs in, unless this screen is signed in already.
    void OnDeactivated();
    void OnLogin(const LoginUserInfo& record);

    void Awake() override;
};

}  // namespace Toffola::Accounts
