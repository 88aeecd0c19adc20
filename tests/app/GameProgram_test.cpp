#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Toffola::Tests {
namespace {

namespace fs = std::filesystem;

// What the game program writes to the terminal when started with `options` for a short run
// (offscreen, on a virtual clock, in a fresh data folder), one entry a line.
std::vector<std::string> StartUpLines(const std::string& options, int& status) {
    const fs::path dir =
        fs::temp_directory_path() / ("toffola-start-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(std::hash<std::string>{}(options)));
    fs::create_directories(dir);
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TOFFOLA_BINARY) + " --resources " +
        TOFFOLA_SOURCE_DIR + "/Resources --data-dir " + (dir / "data").string() + " --screenshot " +
        (dir / "shot.png").string() + " --after 0.5 --frame-dt 0.02 --width 360 --height 640 " +
        options + " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        status = WEXITSTATUS(::pclose(pipe));
    }
    fs::remove_all(dir);
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& line : lines)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

// A valid level starts without noise: no error, none of the sound library's own messages (at
// most our one line saying there is no sound), no complaint about a score target.
TEST(GameProgram, AValidLevelStartsQuietly) {
    int status = -1;
    const auto lines = StartUpLines("--level 1", status);
    EXPECT_EQ(status, 0) << Joined(lines);
    EXPECT_EQ(Count(lines, "[error]"), 0) << Joined(lines);
    EXPECT_EQ(Count(lines, "ALSA lib"), 0) << Joined(lines);
    EXPECT_LE(Count(lines, "[warning]"), 1) << Joined(lines);
    EXPECT_EQ(Count(lines, "more than 0"), 0) << Joined(lines);
}

// A record without a target or star thresholds is played with what it has, each lack said once.
TEST(GameProgram, ALevelThatLacksATargetAndStarsIsPlayedAndSaysSoOnce) {
    int status = -1;
    const auto lines = StartUpLines(
        "--level-file " + std::string(TOFFOLA_SOURCE_DIR) + "/tests/scenes/fixtures/bare.json",
        status);
    EXPECT_EQ(status, 0) << Joined(lines);
    EXPECT_EQ(Count(lines, "[error]"), 0) << Joined(lines);
    EXPECT_EQ(Count(lines, "[warning] Level 3 has no target"), 1) << Joined(lines);
    EXPECT_EQ(Count(lines, "[warning] Level 3 has no star thresholds"), 1) << Joined(lines);
}

}  // namespace
}  // namespace Toffola::Tests
