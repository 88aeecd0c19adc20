#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"

namespace Toffola::Accounts {

// The forgotten-password form: step 1 asks the server to mail a reset key, step 2 sets the new
// password with the key from that mail.
class kt_ResetPassword : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::InputField> UsernameInput;
    Platform::Ref<Platform::InputField> EmailInput;
    Platform::Ref<Platform::InputField> KeyInput;
    Platform::Ref<Platform::InputField> NewPassInput;
    Platform::Ref<Platform::InputField> ReNewPassInput;
    std::string user;  // the user name typed in step 1

    struct Step2Fields {
        std::string newPass, rePass, key, user;
    };
    // The message of the first step-2 check that fails, or empty.
    static std::string CheckStep2(const Step2Fields& fields);

    void RequestKey();
    void SetNewPassword();
};

}  // namespace Toffola::Accounts
