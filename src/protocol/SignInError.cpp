/*
 * Maps error codes to their decimal reply text, and reply text to a message for the player. Reply
 * takes the number straight from the enumerator while Message switches on literal numbers, so
 * renumbering SignInError changes the replies and requires the same change in the cases here.
 */
#include "protocol/SignInError.h"

#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {

std::string SignInErrorText::Reply(SignInError error) {
    return std::to_string(static_cast<int>(error));
}

std::string SignInErrorText::Message(std::string_view reply) {
    const auto code = kt_DataBaseUtils::TryParseInt(reply);
    // A reply that is not purely an integer is quoted in the message, so its text is not lost.
    if (!code) return "Unknown error: " + std::string(reply);
    switch (*code) {
        case 1:
            return "Username does not exist";
        case 2:
            return "Password is incorrect!";
        case 3:
            return "Username is already existed";
        case 4:
            return "Invalid email address please type a valid email.";
        case 5:
            return "The email is already taken, please try new.";
        case 6:
            return "Email can't be send.";
        case 7:
            return "Your account is not active yet, verify your email to active.";
        case 8:
            return "User not found, have you sign out?";
        case 9:
            return "User or email is not found, or they are not of the same account.";
        // Codes without a case keep their number in the message: 10 gives "Error code not define:
        // 10".
        default:
            return "Error code not define: " + std::string(reply);
    }
}

}  // namespace Toffola::Protocol
