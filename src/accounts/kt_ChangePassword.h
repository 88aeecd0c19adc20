#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"

namespace Toffola::Accounts {

// The change-password form of the sign-in screen (panel 5).
class kt_ChangePassword : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::InputField> CurrentPassInput;
    Platform::Ref<Platform::InputField> NewPassInput;
    Platform::Ref<Platform::InputField> ReNewPassInput;

    // The message of the first check that fails, or empty.
    static std::string Check(const std::string& current, const std::string& next,
                             const std::string& repeated);

    void Open();
    void Change();
};

}  // namespace Toffola::Accounts
