/*
 * Drives the headless client through its sign-in, profile and moderation screens against a real
 * backend, then checks the text on screen, the client's state and what the server has stored.
 * Accounts and bans are made straight on the server first; an AccountWorld is then built and its
 * sign-in scene opened. The server is shared by the whole suite, so accounts and bans outlast the
 * test that made them, and a new test needs account names of its own. Changes to the settings
 * record go between the world's constructor, which reloads it, and OpenSignIn.
 */
#include <gtest/gtest.h>

#include "accounts/kt_BanManagerPro.h"
#include "accounts/kt_DataBase.h"
#include "accounts/kt_GameData.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "accounts/kt_UserProfile.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tests/accounts/support/AccountWorld.h"
#include "tests/accounts/support/SharedBackendTest.h"

namespace Toffola::Accounts {
namespace {

using Platform::LogLevel;
using Testing::AccountWorld;
using Testing::BackendServer;

constexpr const char* kPassword = "pass-word1";

class SignInScreenTest : public Testing::SharedBackendTest {
  protected:
    // Click settles before it returns, so the reply has been handled by then. The results of the
    // three steps are dropped: a test must assert the screen it expects next.
    void SignIn(AccountWorld& world, const std::string& name, const std::string& password) {
        world.Type("SignIn/UserName", name);
        world.Type("SignIn/Password", password);
        world.Click("SignIn/SignInButton");
    }
    // Bans through the staff account, with a fresh session for each call. If chief can't sign in,
    // nothing is posted and the result is false. The hash covers the banned name alone, not the
    // reason or the staff name.
    bool Ban(const std::string& name, const std::string& reason) {
        const auto chief = server_->SignIn("chief", kStaffPassword);
        return chief && server_->Post("kt_Ban.php", {{"name", name},
                                                     {"reason", reason},
                                                     {"mBy", "Admin"},
                                                     {"type", "1"},
                                                     {"hash", BackendServer::Sign(name)},
                                                     {"staff", "chief"},
                                                     {"session", chief->session}}) == "success";
    }
    // For fields an earlier step has already filled: the whole text is set at once. Unlike Type it
    // runs no frame and reports no missing path, so the path must lead to an active input field.
    static void Retype(const std::string& path, const std::string& text) {
        AccountWorld::Find(path)->GetComponent<Platform::InputField>()->SetText(text);
    }
};

// One account goes through a refused and an accepted nick change, then a refused and an accepted
// password change, so each step relies on the fields and the password the steps before it left.
TEST_F(SignInScreenTest, TheProfileWindowChangesTheNickAndThePasswordWithTheTypedPassword) {
    ASSERT_TRUE(server_->SignUp("ida", kPassword, "Ida Nick"));
    AccountWorld world(server_->Url());
    world.OpenSignIn();
    SignIn(world, "ida", kPassword);
    ASSERT_TRUE(world.Active("Welcome"));
    ASSERT_TRUE(world.Click("Welcome/Profile"));
    EXPECT_EQ(world.Text("ProfileWindow/Window/Name"), "Ida Nick");
    EXPECT_EQ(world.Text("ProfileWindow/Window/Stats/Level/Value"), "1");

    world.Type("ChangeName/NewNick", "Ida Two");
    world.Type("ChangeName/Password", "not-it");
    world.Click("ChangeName/ChangeNick");
    EXPECT_EQ(world.Text("ProfileWindow/Window/Message"), "Password doesn't match!");
    // About 306 frames of 1/60 s, just past the 5 s after which the message goes.
    world.RunFor(5.1);
    EXPECT_EQ(world.Text("ProfileWindow/Window/Message"), "");  // cleared after 5 s

    // Only the password is retyped; the new nick is still in its field from the refused try.
    Retype("ChangeName/Password", kPassword);
    world.Click("ChangeName/ChangeNick");
    EXPECT_TRUE(world.Active("ProfileWindow/Success"));
    EXPECT_EQ(world.Text("ProfileWindow/Window/Name"), "Ida Two");
    EXPECT_EQ(kt_DataBase::Instance->LocalUser->NickName, "Ida Two");
    // A separate sign-in on the server shows that the nick was stored there and not just changed
    // in the client.
    EXPECT_EQ(server_->SignIn("ida", kPassword)->nickName, "Ida Two");
    world.Click("Success/Window/Ok");

    world.Type("Settings/Current", kPassword);
    // Three characters, under the minimum of five. Both fields match, so the length is the reason
    // for the refusal.
    world.Type("Settings/New", "abc");
    world.Type("Settings/Repeat", "abc");
    world.Click("Settings/ChangePassword");
    EXPECT_EQ(world.Text("ProfileWindow/Window/Message"),
              "Password should have 5 or more character");
    // The current password stays in its field from the first try.
    Retype("Settings/New", "new-pass-2");
    Retype("Settings/Repeat", "new-pass-2");
    world.Click("Settings/ChangePassword");
    EXPECT_TRUE(world.Active("ProfileWindow/Success"));
    EXPECT_EQ(kt_DataBase::Instance->CacheAccessToken, "new-pass-2");
    // The new session keeps saving.
    kt_DataBase::Instance->LocalUser->Kills = 31;
    // No click settles this save, so the test has to wait for it below before it asks the server.
    kt_DataBase::Instance->SaveData();
    ASSERT_TRUE(world.Settle());
    // Signing in with the new password proves that the server took it; the kills prove that the
    // later save arrived.
    const auto line = server_->SignIn("ida", "new-pass-2");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kills, 31);
}

TEST_F(SignInScreenTest, ChangingThePasswordNeedsASignIn) {
    AccountWorld world(server_->Url());
    world.OpenSignIn();
    // Called directly, with nobody signed in, so the refusal has to come from the method itself
    // and not from a hidden button.
    kt_Portalis::Instance->ChangePassword("old-pass", "new-pass");
    EXPECT_EQ(world.Text("LogText"), "Need login to request a password change.");
}

// The shipped record names "game"; the fresh value is a placeholder no build has.
TEST_F(SignInScreenTest, AnUnknownNextSceneIsReportedAndTheScreenIsNotLeftFadedOut) {
    AccountWorld world(server_->Url());
    // Set after the world is built, because its constructor reloads the record, and before the
    // scene opens.
    kt_PortalisDataBase::Instance()->OnLoginLoadLevel = "NextLevelName";
    world.OpenSignIn();
    ASSERT_TRUE(world.Click("SignIn/Guest"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "There is no scene named NextLevelName"));
    // Active is false both for an inactive object and for a path that doesn't exist, so renaming
    // the fade object would make this line pass without testing anything.
    EXPECT_FALSE(world.Active("Canvas/Fade"));
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name, "main");
}

TEST_F(SignInScreenTest, StaffSeeTheModerationButtonAndJoinTheStaffList) {
    AccountWorld world(server_->Url());
    world.OpenSignIn();
    // Read through the pointer the screen holds, as a path lookup finds active objects only. This
    // is the state before sign-in, which the check after it is compared with.
    EXPECT_FALSE(kt_Portalis::Instance->AdminPanelButon->activeSelf());
    SignIn(world, "chief", kStaffPassword);
    ASSERT_TRUE(world.Active("Welcome/AdminPanel"));
    // The staff list is searched by nick, not by the sign-in name "chief".
    const auto* entry =
        kt_GameData::Instance().FindTeamUser(kt_DataBase::Instance->LocalUser->NickName);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->m_Role, kt_GameData::GameTeamInfo::Role::Admin);
    EXPECT_EQ(entry->m_Color, Platform::Color::red());
    ASSERT_TRUE(kt_GameData::Instance().CurrentTeamUser);
}

TEST_F(SignInScreenTest, WithAutomaticLoadingTheOverlayClosesInPlaceAndPlayTimeIsTracked) {
    ASSERT_TRUE(server_->SignUp("jon", kPassword));
    AccountWorld world(server_->Url());
    kt_PortalisDataBase::Instance()->AutomaticallyLoadScene = true;
    world.OpenSignIn();
    SignIn(world, "jon", kPassword);
    // The overlay may close some frames after the click has settled, so up to 3 s of game time are
    // allowed.
    ASSERT_TRUE(world.RunUntil([] { return !kt_Portalis::Instance->LoginUI->activeSelf(); }, 3));
    EXPECT_GT(kt_DataBase::Instance->StartPlayTime, 0);
    EXPECT_TRUE(world.log().Contains("Start track play time on : "));
}

// Both banned accounts were made from this device's address: the notice names the later ban,
// and guest play stays off.
TEST_F(SignInScreenTest, ABannedDeviceAddressShowsTheLastMatchingBanAndBlocksGuests) {
    ASSERT_TRUE(server_->SignUp("kim", kPassword));
    ASSERT_TRUE(server_->SignUp("lou", kPassword));
    ASSERT_TRUE(Ban("kim", "spam"));
    // The order matters: lou's ban comes second, so its reason, "cheating", is the one expected in
    // the notice.
    ASSERT_TRUE(Ban("lou", "cheating"));
    AccountWorld world(server_->Url());
    // Nobody signs in here. The start-up checks alone must find the bans, which is why they are
    // made before the scene opens.
    world.OpenSignIn();
    ASSERT_TRUE(world.Active("Banned"));
    EXPECT_EQ(world.Text("Banned/Window/Text"),
              "You has been permanently <b>banned</b> from the game due cheating by Admin.");
    EXPECT_FALSE(kt_Portalis::Instance->GuestButton->interactable);
}

TEST_F(SignInScreenTest, ABannedAccountLookedUpShowsOnlyTheUnbanControl) {
    ASSERT_TRUE(server_->SignUp("max", kPassword));
    ASSERT_TRUE(Ban("max", "insults"));
    AccountWorld world(server_->Url());
    world.OpenSignIn();
    SignIn(world, "chief", kStaffPassword);
    ASSERT_TRUE(world.Click("Welcome/AdminPanel"));
    // The click leads to another scene, so the test waits for its search field first and then for
    // the requests that fill its figures.
    ASSERT_TRUE(world.RunUntil([&] { return world.Active("Accounts/Search"); }));
    ASSERT_TRUE(world.Settle());
    // A dash would mean that the player count has not been filled in.
    EXPECT_NE(world.Text("Statistics/Players/Value"), "-");
    world.Type("Accounts/Search", "max");
    world.Click("Accounts/SearchButton");
    EXPECT_EQ(world.Text("Accounts/Record/Status"), "<b>Status:</b> Banned");
    EXPECT_TRUE(world.Active("Accounts/UnBan"));
    EXPECT_FALSE(world.Active("Accounts/Ban"));
    EXPECT_FALSE(world.Active("Accounts/Reason"));
    // None of the four role controls may show for a banned account; the failure message names the
    // one that does.
    for (const char* role : {"NormalUser", "Admin", "Moderator", "Banned"})
        EXPECT_FALSE(world.Active(std::string("Accounts/Role_") + role)) << role;
    // Back to the sign-in scene.
    world.Click("Canvas/Back");
    // Leaving takes some frames, so the active scene is polled for up to 2 s.
    ASSERT_TRUE(
        world.RunUntil([] { return Platform::SceneManager::GetActiveScene().name == "main"; }, 2));
}

}  // namespace
}  // namespace Toffola::Accounts
