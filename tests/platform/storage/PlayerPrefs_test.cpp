#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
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

// Two ways the device runs out of room, each made real in a child process of its own: a full
// file system (a 64 KiB tmpfs mounted over the data folder in a mount namespace of the child's
// own, filled to the last block), and a file-size limit (RLIMIT_FSIZE, the system's refusal
// then arriving in the middle of the temporary file's write). `Fill` takes the room away,
// `Free` gives it back; both are real writes and refusals of the kernel.
struct NoRoom {
    const char* name;
    bool (*Prepare)(const fs::path& dir);
    void (*Fill)(const fs::path& dir);
    void (*Free)(const fs::path& dir);
};

constexpr int kCannotPrepare = 77;

bool MountSmallFileSystem(const fs::path& dir) {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Not root: a user namespace of our own may mount one.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
}

void FillFileSystem(const fs::path& dir) {
    const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::fsync(fd);
    ::close(fd);
}

bool IgnoreFileSizeSignal(const fs::path&) {
    // Past the limit a write fails with EFBIG instead of the signal ending the process.
    return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

void LimitFileSize(const fs::path&) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void LiftFileSizeLimit(const fs::path&) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// In the child: the steps of a full disk met by the store, each check its own exit code so the
// parent can say which failed.
int SaveWithNoRoom(const NoRoom& room, const fs::path& dir) {
    const auto file = dir / "prefs.json";
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            n += entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0;
        return n;
    };
    PlayerPrefs::SetDataDirectory(dir);
    PlayerPrefs::SetInt("Coins", 100);
    PlayerPrefs::SetString("name", "good");
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("Coins", 101);
    PlayerPrefs::Save();  // now a backup exists too
    const std::string good = read(file), backup = read(dir / "prefs.json.bak");
    if (!PlayerPrefs::SaveProblem().empty() || good.find("101") == std::string::npos) return 10;
    const unsigned runs = PlayerPrefs::SaveProblemRuns();

    room.Fill(dir);
    PlayerPrefs::SetString("name", std::string(20000, 'x'));
    PlayerPrefs::SetInt("Coins", 102);
    PlayerPrefs::Save();
    if (PlayerPrefs::SaveProblem().empty()) return 11;          // the failure is known
    if (PlayerPrefs::SaveProblemRuns() != runs + 1) return 12;  // and told once
    if (read(file) != good || read(dir / "prefs.json.bak") != backup) return 13;  // copies kept
    if (temporaries() != 0) return 14;                   // no half-written file left
    if (PlayerPrefs::GetInt("Coins") != 102) return 15;  // the change is kept in memory
    PlayerPrefs::SetInt("Coins", 103);
    PlayerPrefs::Save();
    if (PlayerPrefs::SaveProblemRuns() != runs + 1) return 16;  // the same run: not told again

    room.Free(dir);
    PlayerPrefs::Save();
    if (!PlayerPrefs::SaveProblem().empty()) return 17;
    PlayerPrefs::Reload();
    if (PlayerPrefs::GetInt("Coins") != 103 ||
        PlayerPrefs::GetString("name") != std::string(20000, 'x'))
        return 18;
    if (read(dir / "prefs.json.bak") != good) return 19;  // the last good copy moved on
    return 0;
}

TEST_F(PlayerPrefsTest, AFullDiskKeepsTheLastGoodCopyTellsOnceAndALaterSaveSucceeds) {
    const NoRoom cases[] = {
        {"a full file system", MountSmallFileSystem, FillFileSystem,
         [](const fs::path& dir) { fs::remove(dir / "filler"); }},
        {"a file-size limit", IgnoreFileSizeSignal, LimitFileSize, LiftFileSizeLimit},
    };
    for (const NoRoom& room : cases) {
        SCOPED_TRACE(room.name);
        const fs::path dir = dir_ / (std::string("case-") + std::to_string(&room - cases));
        fs::create_directories(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LogCapture quiet;
            ::_exit(room.Prepare(dir) ? SaveWithNoRoom(room, dir) : kCannotPrepare);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == kCannotPrepare) {
            std::cout << "[  SKIPPED ] " << room.name << ": this machine cannot make it\n";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed (see SaveWithNoRoom)";
    }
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
