#pragma once

#include <string>
#include <string_view>

namespace Toffola::Protocol {

// Numeric error replies of the sign-in family (sign-in, sign-up, password reset and change).
enum class SignInError {
    UnknownUser = 1,
    WrongPassword = 2,
    NameTaken = 3,
    InvalidEmail = 4,
    EmailTaken = 5,
    MailNotSent = 6,
    NotVerified = 7,
    UserNotFound = 8,
    UserEmailMismatch = 9,
    // Codes the backend adds: a request it cannot accept (missing or malformed fields, a bad
    // signature), too many failed attempts in a short time, a password reset key that is not
    // the one mailed, was used already or has expired, and a server too busy to check a
    // password just now (try again shortly).
    BadRequest = 10,
    TooManyAttempts = 11,
    WrongResetKey = 12,
    Busy = 13,
};

class SignInErrorText {
  public:
    // The reply text of a code ("2").
    static std::string Reply(SignInError error);
    // The message the sign-in screen shows for a reply that is not a success.
    static std::string Message(std::string_view reply);
};

}  // namespace Toffola::Protocol
