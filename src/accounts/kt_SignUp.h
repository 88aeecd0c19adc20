#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"

namespace Toffola::Accounts {

class kt_PortalisDataBase;

// The sign-up form: its checks in order, then the sign-up request. The user-name input keeps
// only letters, digits and spaces while typing.
class kt_SignUp : public Platform::Behaviour {
  public:
    int MaxNameLenght = 15;
    bool RegexSymbols = true;  // not read
    Platform::Ref<Platform::InputField> UserNameInput;
    Platform::Ref<Platform::InputField> NickNameInput;
    Platform::Ref<Platform::InputField> EmailInput;
    Platform::Ref<Platform::InputField> PasswordInput;
    Platform::Ref<Platform::InputField> RePasswordInput;

    struct Fields {
        std::string user, nick, email, pass, repass;
    };
    // The message of the first check that fails, or empty when all pass.
    static std::string Check(const Fields& fields, const kt_PortalisDataBase& settings);
    // The address pattern; a text the matcher cannot handle does not match.
    static bool IsEmail(const std::string& text);
    // Only a-z, A-Z, 0-9 and spaces are kept.
    static std::string CleanUserName(const std::string& text);

    // The sign-up button.
    void SignUp();

    void Awake() override;
    void Update() override;
};

}  // namespace Toffola::Accounts
