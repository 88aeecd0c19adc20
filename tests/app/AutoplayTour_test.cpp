#include <gtest/gtest.h>

#include "app/AutoplayTour.h"

namespace Toffola::App {
namespace {

// The tour opens a link read from a file only when it goes to the backend the game speaks to
// and the mail is to the account it made.
TEST(AutoplayTourTest, TheVerificationLinkIsTakenOnlyFromTheAccountsMailAndOnlyToItsServer) {
    const std::string server = "http://127.0.0.1:8123/";
    const auto mail = [](const std::string& to, const std::string& link) {
        return "To: " + to + "\r\nSubject: Activate\r\n\r\nOpen " + link + " to activate.\r\n";
    };
    const std::string good = "http://127.0.0.1:8123/kt_Verify.php?key=ab12CD";
    struct Case {
        const char* what;
        std::string mail;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {"the account's mail", mail("bot1@example.com", good), good},
        {"another account's mail", mail("eve@example.com", good), std::nullopt},
        {"another host", mail("bot1@example.com", "http://evil.example:8123/kt_Verify.php?key=ab"),
         std::nullopt},
        {"another port", mail("bot1@example.com", "http://127.0.0.1:9999/kt_Verify.php?key=ab"),
         std::nullopt},
        {"another scheme", mail("bot1@example.com", "https://127.0.0.1:8123/kt_Verify.php?key=a"),
         std::nullopt},
        {"a host that only begins alike",
         mail("bot1@example.com", "http://127.0.0.1:81234/kt_Verify.php?key=ab"), std::nullopt},
        {"no link", mail("bot1@example.com", "nothing"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoplayTour::VerificationLink(c.mail, "bot1@example.com", server), c.link)
            << c.what;
}

}  // namespace
}  // namespace Toffola::App
