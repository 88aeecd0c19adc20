#include <gtest/gtest.h>

#include "accounts/kt_DataBase.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "accounts/kt_RankingPro.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/InputField.h"
#include "tests/accounts/support/AccountWorld.h"
#include "tests/accounts/support/SharedBackendTest.h"
#include "tests/platform/support/HttpTestServer.h"

namespace Toffola::Accounts {
namespace {

using Platform::LogLevel;
using Platform::Testing::HttpTestServer;
using Platform::Testing::RefusingPort;
using Testing::AccountWorld;
using Testing::BackendServer;

constexpr const char* kPassword = "pass-word1";

int Problems(const Platform::LogCapture& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

// A player signed in through the real backend; then the backend misbehaves (a small local
// server that answers garbage, a cut record line or nothing for a while, or no server at all).
class FaultyPeerTest : public Testing::SharedBackendTest {
  protected:
    void SignIn(AccountWorld& world, const std::string& name) {
        ASSERT_TRUE(server_->SignUp(name, kPassword));
        world.OpenSignIn();
        world.Type("SignIn/UserName", name);
        world.Type("SignIn/Password", kPassword);
        world.Click("SignIn/SignInButton");
        ASSERT_TRUE(world.RunUntil([&] { return world.Active("Welcome"); }));
        record_ = kt_DataBase::Instance->LocalUser;
        ASSERT_TRUE(record_);
    }
    // Back on the sign-in panel with the credentials typed, as after signing out.
    void TryAgain(AccountWorld& world, bool settle = true) {
        kt_Portalis::Instance->ChangePanel(kt_Portalis::kSignIn);
        ASSERT_TRUE(world.RunUntil([&] { return world.Active("SignIn/SignInButton"); }));
        kt_Portalis::Instance->isLogin = false;
        ASSERT_TRUE(world.Click("SignIn/SignInButton", settle));
    }
    void ExpectRecordKept() {
        const kt_DataBase* db = kt_DataBase::Instance;
        ASSERT_TRUE(db);
        EXPECT_EQ(db->LocalUser, record_);
        EXPECT_TRUE(db->isLogged());
        EXPECT_FALSE(kt_Portalis::Instance->isRequesting);  // ready for the next try
    }

    std::shared_ptr<LoginUserInfo> record_;
    HttpTestServer faulty_;
};

TEST_F(FaultyPeerTest, ABadSignInReplyIsOneLoggedLineAndTheRecordStays) {
    struct Case {
        const char* name;
        const char* reply;
        const char* message;
    };
    const Case cases[] = {
        {"garbage", "<html>oops</html>", "Unknown error: <html>oops</html>"},
        {"truncated record", "success|walker|Walker Nick|1|2",
         "Unknown error: the server's reply could not be read."},
        {"record with a bad number", "success|w|n|x|1|0|0|0|5||0|ip|5|0||tok",
         "Unknown error: the server's reply could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWorld world(server_->Url());
        SignIn(world, std::string("faulty") + std::to_string(&c - cases));
        faulty_.Route("/kt_Login.php", {200, c.reply});
        kt_PortalisDataBase::UseServer(faulty_.Url("/"));
        Platform::LogCapture log;
        TryAgain(world);
        EXPECT_EQ(world.Text("LogText"), c.message);
        EXPECT_EQ(Problems(log), 1);
        ExpectRecordKept();
    }
}

TEST_F(FaultyPeerTest, AServerThatIsDownIsOneLoggedLineAndTheNoConnectionPanel) {
    AccountWorld world(server_->Url());
    SignIn(world, "downcase");
    RefusingPort down;
    kt_PortalisDataBase::UseServer("http://127.0.0.1:" + std::to_string(down.port()) + "/");
    kt_DataBase::Instance->runConnectionProbe = true;
    Platform::LogCapture log;
    TryAgain(world);
    world.RunFor(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Error: "));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Load Failed"));
    EXPECT_EQ(Problems(log), 2);  // the sign-in's error and the probe's, once per outage
    EXPECT_TRUE(world.Active("kt_DataBase/NoConnection"));
    ExpectRecordKept();

    // A save and two coin stores cannot go out: one line for the outage, nothing lost.
    kt_DataBase* db = kt_DataBase::Instance;
    record_->Kills = 77;
    db->SaveData();
    db->SetGameCoins(300);
    db->SetGameCoins(310);  // the later store carries the balance
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(Problems(log), 3);
    EXPECT_EQ(db->LocalUser->Kills, 77);
    EXPECT_TRUE(db->HasUnsentChange());
    EXPECT_TRUE(db->IsOffline());
    // Two retries fail quietly; the one line more is the periodic ban re-check's, which
    // fails once and disarms.
    world.RunFor(12);
    EXPECT_EQ(Problems(log), 4);

    // Back up: what was kept is stored and the panel goes.
    kt_PortalisDataBase::UseServer(server_->Url());
    ASSERT_TRUE(world.RunUntil([&] { return !world.Active("kt_DataBase/NoConnection"); }, 2));
    ASSERT_TRUE(world.RunUntil([&] { return !db->HoldsUnsavedChange(); }, 2));
    const auto line = server_->SignIn("downcase", kPassword);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kills, 77);
    EXPECT_EQ(line->coins, 310);
}

// Ten seconds without a reply: frames go on (the test could not finish otherwise), the screen
// answers the player, the probe shows its panel, and the late reply is still taken.
TEST_F(FaultyPeerTest, ASlowServerNeverHoldsAFrame) {
    AccountWorld world(server_->Url());
    SignIn(world, "slowcase");
    world.waitForReplies = false;  // the window's pump: never waits
    faulty_.Route("/kt_Login.php", {200, "2", true});
    faulty_.Route("/kt_Init.php", {200, "127.0.0.1|1.0", true});
    kt_PortalisDataBase::UseServer(faulty_.Url("/"));
    kt_DataBase::Instance->runConnectionProbe = true;
    Platform::LogCapture log;
    TryAgain(world, false);
    ASSERT_TRUE(faulty_.WaitUntilHeld(1));
    const long frames = world.engine().time().frameCount;
    world.RunFor(10.5);
    EXPECT_GE(world.engine().time().frameCount - frames, 600);
    EXPECT_TRUE(kt_Portalis::Instance->isRequesting);
    EXPECT_TRUE(world.Active("Login/Loading"));
    EXPECT_TRUE(world.Active("kt_DataBase/NoConnection"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Load Failed"));
    // The screen still answers: the panels change, fields take text.
    ASSERT_TRUE(world.Click("SignIn/CreateAccount", false));
    ASSERT_TRUE(world.RunUntil([&] { return world.Active("SignUp/NickName"); }, 1));
    EXPECT_TRUE(world.Type("SignUp/NickName", "still here"));
    EXPECT_EQ(world.Text("SignUp/NickName"), "still here");
    // The late reply takes real time to arrive: from here frames wait for it again, or a busy
    // machine would run the 5 s bound out in game time before the reply is read.
    world.waitForReplies = true;
    faulty_.Release();
    ASSERT_TRUE(world.RunUntil([] { return !kt_Portalis::Instance->isRequesting; }, 5));
    EXPECT_EQ(world.Text("LogText"), "Password is incorrect!");
    ExpectRecordKept();
}

TEST_F(FaultyPeerTest, RefreshRepliesThatAreNotRecordsAreIgnoredWithOneLine) {
    AccountWorld world(server_->Url());
    ASSERT_TRUE(server_->SignUp("refreshcase", kPassword));
    world.OpenSignIn();
    world.Type("SignIn/UserName", "refreshcase");
    world.Type("SignIn/Password", kPassword);
    world.Click("SignIn/Remember");
    world.Click("SignIn/SignInButton");
    ASSERT_TRUE(world.RunUntil([&] { return world.Active("Welcome"); }));
    faulty_.Route("/kt_Login.php", {200, "success|refreshcase|nick|5"});
    kt_PortalisDataBase::UseServer(faulty_.Url("/"));
    Platform::LogCapture log;
    world.Frames(3);  // a refresh already on its way to the real server comes back
    record_ = kt_DataBase::Instance->LocalUser;
    world.RunFor(3);  // a refresh every other frame
    EXPECT_GT(faulty_.requests().size(), 60u);
    EXPECT_EQ(Problems(log), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refresh: the server's reply is not a whole"));
    EXPECT_EQ(kt_DataBase::Instance->LocalUser, record_);
}

// A changed password remembered on the device is refused once; the refresh does not try it in
// every frame (the server counts each refusal against the account).
TEST_F(FaultyPeerTest, RefusedRememberedCredentialsAreNotSentAgainAndAgain) {
    AccountWorld world(server_->Url());
    ASSERT_TRUE(server_->SignUp("changed", kPassword));
    world.OpenSignIn();
    world.Type("SignIn/UserName", "changed");
    world.Type("SignIn/Password", "an-old-password");
    world.Click("SignIn/Remember");
    world.Click("SignIn/SignInButton");
    EXPECT_EQ(world.Text("LogText"), "Password is incorrect!");
    faulty_.Route("/kt_Login.php", {200, "2"});
    kt_PortalisDataBase::UseServer(faulty_.Url("/"));
    world.RunFor(5);
    EXPECT_LE(faulty_.requests().size(), 1u);
    kt_PortalisDataBase::UseServer(server_->Url());
    // The player types the right one: signed in, and the refresh runs again.
    auto* field = AccountWorld::Find("SignIn/Password")->GetComponent<Platform::InputField>();
    field->SetText(kPassword);
    world.Click("SignIn/SignInButton");
    ASSERT_TRUE(world.RunUntil([&] { return world.Active("Welcome"); }));
    ASSERT_TRUE(world.RunUntil([] { return kt_Portalis::Instance->refreshing(); }, 2));
}

TEST_F(FaultyPeerTest, GarbageForTheRankingAndTheStartUpCheckIsOneLineEach) {
    AccountWorld world(server_->Url());
    SignIn(world, "rankcase");
    faulty_.Route("/kt_Ranking.php", {200, "<html>\n<body>oops</body>\n</html>"});
    faulty_.Route("/kt_Init.php", {200, "no bar here"});
    kt_PortalisDataBase::UseServer(faulty_.Url("/"));
    Platform::LogCapture log;
    ASSERT_TRUE(world.Click("Welcome/Ranking"));
    EXPECT_EQ(Problems(log), 1);
    EXPECT_TRUE(kt_RankingPro::ParseList("<html>\n<body>oops</body>\n</html>").empty());
    EXPECT_FALSE(world.Active("List/Content/Rank_1"));

    // A new sign-in screen against the same peer: the start-up reply is not address|version.
    log.Clear();
    Platform::SceneManager::LoadScene("main");
    world.Frames(2);
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Error: the start-up reply"));
    EXPECT_FALSE(world.Active("Outdated"));
    EXPECT_TRUE(world.Active("SignIn/SignInButton"));  // still usable
    EXPECT_EQ(kt_DataBase::Instance->LocalUser, record_);
}

}  // namespace
}  // namespace Toffola::Accounts
