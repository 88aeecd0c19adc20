/*
 * Checks the two ways a password changes: a reset with a mailed key, and a change made on the
 * welcome panel. The reset runs the account screens inside the test, because the key has to be
 * taken from the server's mail halfway through. The change uses three scripted runs on one device
 * folder, so each run starts from what the one before it remembered. Both tests try a wrong secret
 * first, and both finish by asking the server directly whether it takes the new password and
 * refuses the old one.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/ui/InputField.h"
#include "tests/accounts/support/AccountWorld.h"
#include "tests/accounts/support/BackendServer.h"
#include "tests/e2e/support/SimPlayer.h"

namespace Toffola::Testing {
namespace {

constexpr const char* kPassword = "Sweet-pass-42";
constexpr const char* kNewPassword = "Fresh-pass-77";

// The key of a reset mail arrives while the screen waits for it, so this player is the client
// in this process (the same scene, inputs and buttons the simulator drives).
TEST(PasswordsE2e, AForgottenPasswordIsResetWithTheKeyFromTheMail) {
    // Set up in this order because the account must exist on the server before the screens can ask
    // for its reset.
    BackendServer server;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.SignUp("cleo", kPassword, "Cleo Nick", "cleo@example.com"));
    AccountWorld world(server.Url());
    world.OpenSignIn();
    ASSERT_TRUE(world.Click("SignIn/Forgot"));
    ASSERT_TRUE(world.Type("ResetStep1/UserName", "cleo"));
    ASSERT_TRUE(world.Type("ResetStep1/Email", "cleo@example.com"));
    ASSERT_TRUE(world.Click("ResetStep1/SendKey"));
    ASSERT_TRUE(world.Active("ResetStep2"));
    EXPECT_EQ(world.Text("LogText"),
              "An email with your reset key has ben send to your email-address. You may check "
              "your spam folder");
    const auto mails = server.Mails();
    // The reset mail is expected to be the only one, so the account made through server.SignUp
    // must not have left a mail of its own.
    ASSERT_EQ(mails.size(), 1u);
    std::smatch key;
    // The match points into mails[0], so `mails` has to stay alive until key.str() is typed in
    // further down.
    ASSERT_TRUE(std::regex_search(mails[0], key, std::regex(R"(LS-[A-Za-z0-9]{12})")));

    // A wrong key first: the server refuses it.
    world.Type("ResetStep2/Key", "LS-notthekey0");
    world.Type("ResetStep2/New", kNewPassword);
    world.Type("ResetStep2/Repeat", kNewPassword);
    ASSERT_TRUE(world.Click("ResetStep2/SetPassword"));
    EXPECT_EQ(world.Text("LogText"), "This reset key is wrong, used already or expired.");

    auto* field = AccountWorld::Find("ResetStep2/Key")->GetComponent<Platform::InputField>();
    // Empties the field so that nothing of the refused key is left in front of the right one. The
    // new password and its repeat stay as they were typed for the first attempt.
    field->SetText("");
    world.Type("ResetStep2/Key", key.str());
    ASSERT_TRUE(world.Click("ResetStep2/SetPassword"));
    // Success brings the sign-in form back, but only after some frames, so the test runs until its
    // input is active.
    ASSERT_TRUE(world.RunUntil([&] { return world.Active("SignIn/UserName"); }));
    EXPECT_EQ(world.Text("LogText"),
              "your password has been reset successfully,you can sign in now.");
    EXPECT_TRUE(server.SignIn("cleo", kNewPassword));
    // Without this check a server that added the new password but still took the old one would
    // pass.
    EXPECT_FALSE(server.SignIn("cleo", kPassword));
}

TEST(PasswordsE2e, APasswordChangedOnTheWelcomePanelIsTheOneRemembered) {
    BackendServer server;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.SignUp("dora", kPassword));
    TempFolder device;
    // All three Play calls share this folder. The first run ticks Remember, and the later ones
    // depend on it.
    const SimPlayer player(server.Url(), device.path() / "data");
    // A wrong current password is refused by the server.
    SimRun run =
        player.Play(std::string("type SignIn/UserName dora\ntype SignIn/Password ") + kPassword +
                    "\nclick SignIn/Remember\nclick SignIn/SignInButton\n"
                    "wait-for Welcome\n"
                    "click Welcome/ChangePassword\n"
                    "wait-for ChangePassword/Current\n"
                    "type ChangePassword/Current wrong-one\n"
                    "type ChangePassword/New " +
                    kNewPassword + "\ntype ChangePassword/Repeat " + kNewPassword +
                    "\nclick ChangePassword/Change\ntext LogText\n");
    // A refused password does not make the script fail: the status is still 0, and the refusal
    // shows only in the log text.
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("LogText"), "Password is incorrect!");

    // Starts by waiting for the welcome panel with no sign-in typed, so it also shows that the
    // failed change left the remembered password usable.
    run = player.Play(std::string("wait-for Welcome\n"
                                  "click Welcome/ChangePassword\n"
                                  "wait-for ChangePassword/Current\n"
                                  "type ChangePassword/Current ") +
                      kPassword + "\ntype ChangePassword/New " + kNewPassword +
                      "\ntype ChangePassword/Repeat " + kNewPassword +
                      "\nclick ChangePassword/Change\nwait-for Welcome\ntext LogText\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.Text("LogText"), "your password has been changed successfully.");
    EXPECT_TRUE(server.SignIn("dora", kNewPassword));
    // Asked before the last run, so when that run signs in by itself it cannot be with the old
    // password.
    EXPECT_FALSE(server.SignIn("dora", kPassword));

    // The next start signs in with the new password by itself.
    run = player.Play("wait-for Welcome\ntext WelcomeText\n");
    ASSERT_EQ(run.status, 0) << run.Dump();
    // No nickname was passed to SignUp above, so this is the one it gives an account by default.
    EXPECT_EQ(run.Text("WelcomeText"), "Welcome <b>dora nick</b>");
}

}  // namespace
}  // namespace Toffola::Testing
