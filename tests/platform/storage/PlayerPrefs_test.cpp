#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/LogCapture.h"
#include "tests/platform/support/ServiceTempDirectory.h"

namespace Toffola::Platform {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::SetDataDirectory(dir_); }
    void TearDown() override {
        PlayerPrefs::SetSaveHookForTesting(nullptr);
        PlayerPrefs::Reload();
    }

    fs::path File(const std::string& suffix = "") const { return dir_ / ("prefs.json" + suffix); }
    void WriteRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The temporary files a save left behind.
    std::vector<fs::path> Temporaries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }
    std::string ReadRaw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Testing::ServiceTempDirectory temp_{"prefs"};
    const fs::path dir_ = temp_.path();
};

TEST_F(PlayerPrefsTest, ValuesOfEveryTypeSurviveSaveAndReload) {
    PlayerPrefs::SetInt("Level.001.StarsCount", 3);
    PlayerPrefs::SetInt("negative", -2147483647 - 1);
    PlayerPrefs::SetFloat("Music", 0.25f);
    PlayerPrefs::SetFloat("tiny", 1.17549435e-38f);
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetString("login.remember.bool", "Anna \"the\" player\n\xC3\xA9|x");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::Save();

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("login.remember.bool"), "Anna \"the\" player\n\xC3\xA9|x");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");

    // Missing keys and keys of another type give the caller's default.
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Level.001.StarsCount", "none"), "none");
    // Setting another type replaces the key's type.
    PlayerPrefs::SetString("Music", "loud");
    EXPECT_EQ(PlayerPrefs::GetFloat("Music", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "loud");

    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlayerPrefsTest, ChangesReachTheDiskOnlyOnSave) {
    PlayerPrefs::SetInt("Rated", 1);
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Rated"));
    EXPECT_FALSE(fs::exists(File()));

    PlayerPrefs::SetInt("Rated", 1);
    PlayerPrefs::SetInt("numm", 3);
    PlayerPrefs::Flush();
    PlayerPrefs::DeleteKey("numm");
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("numm"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Rated"));
}

TEST_F(PlayerPrefsTest, SaveKeepsThePreviousGoodCopyAsBackup) {
    PlayerPrefs::SetInt("Coins", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("Coins", 2);
    PlayerPrefs::Save();
    EXPECT_NE(ReadRaw(File(".bak")).find("\"Coins\": 1"), std::string::npos);
    EXPECT_NE(ReadRaw(File()).find("\"Coins\": 2"), std::string::npos);
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(PlayerPrefsTest, CorruptFileIsReportedKeptAsideAndTheBackupTakesOver) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"torn", "{\"version\": 1, \"ints\": {\"Coins\": 3"},
        {"garbage", std::string("\x00\xff\x13 not json", 13)},
        {"empty", ""},
        {"wrong shape", "[1, 2, 3]"},
        {"section of the wrong type", "{\"ints\": [1]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool withBackup : {true, false}) {
            fs::remove(File(".bak"));
            fs::remove(File(".corrupt"));
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetInt("Coins", 1);
            PlayerPrefs::Save();
            PlayerPrefs::SetInt("Coins", 2);
            PlayerPrefs::Save();
            if (!withBackup) fs::remove(File(".bak"));
            WriteRaw(File(), c.bytes);

            LogCapture log;
            PlayerPrefs::Reload();
            EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), withBackup ? 1 : -1);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "is corrupt"));
            EXPECT_EQ(ReadRaw(File(".corrupt")), c.bytes);

            // The next save writes a good primary file again and leaves the backup alone.
            PlayerPrefs::SetInt("Score1", 10);
            PlayerPrefs::Save();
            PlayerPrefs::Reload();
            EXPECT_EQ(PlayerPrefs::GetInt("Score1"), 10);
            EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), withBackup ? 1 : -1);
        }
    }
}

TEST_F(PlayerPrefsTest, EntriesOfTheWrongTypeAreSkippedNotFatal) {
    WriteRaw(File(), R"({"ints": {"a": "x", "b": 2}, "floats": {"c": [], "d": 0.5},
                        "strings": {"e": 1, "f": "ok"}})");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("d"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("f"), "ok");
    EXPECT_FALSE(PlayerPrefs::HasKey("a") || PlayerPrefs::HasKey("c") || PlayerPrefs::HasKey("e"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

// A real writer process is killed between writing the new temporary file and renaming it: the
// store on disk must still be the last good one.
TEST_F(PlayerPrefsTest, WriterKilledInsideSaveLeavesTheLastGoodStore) {
    PlayerPrefs::SetInt("Coins", 100);
    PlayerPrefs::SetString("name", "good");
    PlayerPrefs::Save();

    int reached[2], hold[2];
    ASSERT_EQ(::pipe(reached), 0);
    ASSERT_EQ(::pipe(hold), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::SetSaveHookForTesting([&] {
            char byte = 1;
            (void)!::write(reached[1], &byte, 1);
            (void)!::read(hold[0], &byte, 1);  // never answered: the parent kills us here
        });
        PlayerPrefs::SetInt("Coins", 999);
        PlayerPrefs::SetString("name", std::string(100000, 'x'));
        PlayerPrefs::Save();
        ::_exit(0);
    }
    pollfd pfd{reached[0], POLLIN, 0};
    ASSERT_EQ(::poll(&pfd, 1, 10000), 1) << "the writer never reached the rename";
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (int fd : {reached[0], reached[1], hold[0], hold[1]})
        ::close(fd);

    // The new store was fully written to the temporary file but never took the old one's place.
    auto temporaries = Temporaries();
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_GT(fs::file_size(temporaries[0]), 100000u);
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "good");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The left-over temporary file does not disturb the next save.
    PlayerPrefs::SetInt("Coins", 101);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 101);
}

TEST_F(PlayerPrefsTest, UnwritableDirectoryIsLoggedAndChangesStayPending) {
    fs::path blocked = dir_ / "file-not-dir";
    WriteRaw(blocked, "x");
    PlayerPrefs::SetDataDirectory(blocked / "sub");
    LogCapture log;
    PlayerPrefs::SetInt("Coins", 5);
    PlayerPrefs::Save();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayerPrefs"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
    PlayerPrefs::SetDataDirectory(dir_);
}

TEST(PlayerPrefsDirectoryTest, DefaultFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    PlayerPrefs::SetDataDirectory({});
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(PlayerPrefs::DataDirectory(), fs::path("/srv/data/toffola"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(PlayerPrefs::DataDirectory(), fs::path(std::getenv("HOME")) / ".local/share/toffola");
    PlayerPrefs::SetDataDirectory("/explicit");
    EXPECT_EQ(PlayerPrefs::DataDirectory(), fs::path("/explicit"));
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    PlayerPrefs::SetDataDirectory(fs::temp_directory_path() / "prefs-unused");
}

}  // namespace
}  // namespace Toffola::Platform
