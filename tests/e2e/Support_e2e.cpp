/*
 * Follows a ticket and a bug report from the player to staff and back. Four runs on two devices
 * talk to one backend, which carries the messages and the coin balance from run to run, so their
 * order matters: a refused ticket, the two accepted messages, the staff's answers, then the player
 * reading the reply. Balances are checked on the server, not on the game's label.
 */
#include <gtest/gtest.h>

#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"

namespace Toffola::Testing {
namespace {

constexpr const char* kPassword = "Sweet-pass-42";
constexpr const char* kStaffPassword = "Chief-pass-99";

// Needs the welcome panel on screen, so it goes after a SignInScript with `wait` on. It ends once
// the title input shows, and typing can follow directly.
std::string OpenSupport() {
    return "click Welcome/Support\nwait-for SupportWindow/Window/Support/Login/Title\n";
}

TEST(SupportE2e, ATicketCostsCoinsOnlyOnceTheServerTakesItAndStaffAnswersIt) {
    BackendServer server({{"chief", "Admin", kStaffPassword}});
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.SignUp("hana", kPassword, "Hana Nick"));
    const auto hana = server.SignIn("hana", kPassword);
    ASSERT_TRUE(hana);
    // The starting balance for the sums below: 3000 after the refused ticket, 500 after the
    // accepted messages.
    ASSERT_TRUE(server.StoreCoins(*hana, 3000));
    TempFolder devices;
    // Separate data folders keep the sign-ins of hana and chief apart, as two devices would.
    const SimPlayer player(server.Url(), devices.path() / "player");
    const SimPlayer staff(server.Url(), devices.path() / "staff");

    // A title the server does not take: nothing is spent. Then a good ticket and a bug report.
    SimRun run = player.Play(SignInScript("hana", kPassword) + OpenSupport() + "type Login/Title " +
                             std::string(300, 'x') +
                             "\ntype Login/Content My level went back to one\n"
                             "click Login/SendTicket\n"
                             "text Welcome/Coins/Value\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    // The title typed was 300 characters long, and the server's refusal reaches the player's log.
    EXPECT_TRUE(run.Logged("error: bad request")) << run.Dump();
    EXPECT_EQ(server.SignIn("hana", kPassword)->coins, 3000);

    run = player.Play(SignInScript("hana", kPassword) + OpenSupport() +
                      "type Login/Title Lost level\n"
                      "type Login/Content My level went back to one\n"
                      "click Login/SendTicket\n"
                      "wait-for Ticket/SentNotice\ntext Ticket/Message\ntext Ticket/Reply\n"
                      "click Close/NewTicket\n"
                      "type Login/Content The sweets do not fall after a bomb\n"
                      "click Login/SendBug\n"
                      "text Ticket/Message\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    // The path is read twice, so Texts gives both values in order: the ticket shows its title,
    // while the bug report, for which no title was typed, shows its content.
    EXPECT_EQ(run.Texts("Ticket/Message"),
              (std::vector<std::string>{"Lost level", "The sweets do not fall after a bomb"}));
    EXPECT_EQ(run.Text("Ticket/Reply"), "AWAITING FOR REPLY...");
    // 3000 - 500 = 2500 coins went on this run's two messages together.
    EXPECT_EQ(server.SignIn("hana", kPassword)->coins, 500);

    // Staff answers both from the moderation scene.
    run = staff.Play(SignInScript("chief", kStaffPassword) +
                     "click Welcome/AdminPanel\nwait-for Accounts/Search\n"
                     "click SupportTab\nwait-for Tickets/Content/Ticket_1\n"
                     "click Tickets/Content/Ticket_1\n"
                     "text Selected/Title\ntext Selected/Name\ntext Selected/Message\n"
                     "type Support/Reply We put you back on level 5\n"
                     "click Support/ReplyTicket\n"
                     "wait-for Bugs/Content/Bug_2\nclick Bugs/Content/Bug_2\n"
                     "text Selected/Message\n"
                     "type Support/Reply Fixed in the next version\n"
                     "click Support/ReplyBug\ntext Selected/Title\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    // The second read comes after the bug report was answered and finds the title empty.
    EXPECT_EQ(run.Texts("Selected/Title"), (std::vector<std::string>{"Lost level", ""}));
    EXPECT_EQ(run.Text("Selected/Name"), "Hana Nick");
    // The ticket's content arrives with "My progress is lost: " in front of it, the bug report's
    // just as it was typed.
    EXPECT_EQ(run.Texts("Selected/Message"),
              (std::vector<std::string>{"My progress is lost: My level went back to one",
                                        "The sweets do not fall after a bomb"}));

    // The player reads the answer.
    run = player.Play(SignInScript("hana", kPassword) + OpenSupport() +
                      "wait-for Ticket/ReplyWindow\ntext Ticket/Reply\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("Ticket/Reply"), "We put you back on level 5");
}

}  // namespace
}  // namespace Toffola::Testing
