#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/LogCapture.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/accounts/support/AccountWorld.h"

namespace Toffola::Accounts {
namespace {

using Platform::PlayerPrefs;
using Testing::AccountWorld;

constexpr const char* kNotice = "kt_DataBase/SaveProblem";

// The device's store cannot be written (its folder is a file): the notice the account holder's
// canvas carries tells the player once for each run of failed saves, with the system's words,
// and goes after a few seconds; a good save ends the run.
TEST(SaveProblemNotice, TellsOncePerRunOfFailedSavesAndGoes) {
    AccountWorld world("http://127.0.0.1:9/");  // no backend is needed
    world.OpenSignIn();
    const auto good = world.dataDir() / "device";
    const auto blocked = world.dataDir() / "not-a-folder";
    std::ofstream(blocked) << "x";
    Platform::LogCapture quiet;
    PlayerPrefs::SetDataDirectory(blocked / "sub");
    PlayerPrefs::SetInt("Coins", 5);
    PlayerPrefs::Save();
    world.Frames(2);
    ASSERT_TRUE(world.Active(kNotice));
    EXPECT_NE(world.Text(kNotice).find("could not be saved on this device</b> (Not a directory)"),
              std::string::npos)
        << world.Text(kNotice);
    world.RunFor(9);
    EXPECT_FALSE(world.Active(kNotice));
    // The same run: not told again.
    PlayerPrefs::Save();
    world.Frames(2);
    EXPECT_FALSE(world.Active(kNotice));
    // A good save ends the run; the next failure is told again.
    PlayerPrefs::SetDataDirectory(good);
    PlayerPrefs::SetInt("Coins", 6);
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::SaveProblem().empty());
    PlayerPrefs::SetDataDirectory(blocked / "sub");
    PlayerPrefs::SetInt("Coins", 7);
    PlayerPrefs::Save();
    world.Frames(2);
    EXPECT_TRUE(world.Active(kNotice));
    PlayerPrefs::SetDataDirectory(world.dataDir());
}

}  // namespace
}  // namespace Toffola::Accounts
