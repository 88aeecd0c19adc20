/*
 * Records games on shipped levels, played by the bot or from a script, and checks that each
 * recording plays back to the same output lines. BotGame, Scripted and Playback drive a SimGame in
 * this process, while Program starts the built binary through a shell; all of them return a
 * Played, so their results can be compared field by field. A recording travels as text, from
 * Written into Playback or through a ScratchFile to the program. The refusal tests spoil the text
 * of one sound recording in many ways and expect one error line for each.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Bot.h"
#include "app/Replay.h"
#include "app/SimGame.h"
#include "app/SimScript.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/app/support/ShippedGameTest.h"

namespace Toffola::Tests {
namespace {

using App::Replay;
using App::SimGame;

const std::string kResources = std::string(TOFFOLA_SOURCE_DIR) + "/Resources";

// The status stays -1 when nothing was played: the pipe did not open, or the replay text could not
// be read. Program leaves the replay field empty, since its runs write a replay only to the file
// named on their command line.
struct Played {
    int status = -1;
    std::string out;
    std::string err;
    std::string replay;  // the run's replay as written
};

// Trailing newlines are skipped first, then the newline before the last line is sought. For
// "a\nbc\n" end is 3 and start is 1, so two characters from index 2 give "bc". With a single line
// start is npos, and the unsigned end - npos comes to end + 1, the length of the whole line. An
// empty text gives an empty line.
std::string LastLine(const std::string& out) {
    const auto end = out.find_last_not_of('\n');
    const auto start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// Gives an empty string when the game holds no recording, so callers that depend on one assert
// that it is not empty.
std::string Written(const SimGame& game) {
    const auto last = game.recorder().Last();
    return last ? last->Write() : std::string{};
}

// A level played by the bot, seeded: what it printed and its replay.
Played BotGame(int level, int seed) {
    Played run;
    std::ostringstream out, err;
    SimGame::Settings settings;
    settings.level = level;
    settings.seed = seed;
    SimGame game(settings, out, err);
    run.status = game.Start();
    // The bot plays only after a good start; otherwise the status keeps the code Start returned.
    if (run.status == SimGame::kOk) run.status = App::Bot(game).Play();
    // Comes before the streams and the recording are read, so anything it adds is in the results.
    game.End();
    run.out = out.str();
    run.err = err.str();
    run.replay = Written(game);
    return run;
}

// A level played from script text with one step a line, giving the same results as BotGame. The
// script is parsed before the game is made, and a parse error is reported as a failure of the
// calling test.
Played Scripted(int level, int seed, const std::string& script) {
    Played run;
    std::istringstream in(script);
    std::string error;
    const auto parsed = App::SimScript::Parse(in, "test", error);
    EXPECT_TRUE(parsed) << error;
    std::ostringstream out, err;
    SimGame::Settings settings;
    settings.level = level;
    settings.seed = seed;
    SimGame game(settings, out, err);
    run.status = game.Start();
    if (run.status == SimGame::kOk) run.status = game.Run(*parsed);
    run.out = out.str();
    run.err = err.str();
    run.replay = Written(game);
    return run;
}

// A replay played back in this process.
Played Playback(const std::string& text) {
    Played run;
    std::istringstream in(text);
    std::string error;
    const auto replay = Replay::Read(in, error);
    // ASSERT_TRUE works only in functions that return void, so the failure is noted here and the
    // next line leaves with status -1.
    EXPECT_TRUE(replay) << error;
    if (!replay) return run;
    std::ostringstream out, err;
    SimGame::Settings settings;
    // Only the level and the frame step go into the settings. The seed keeps its default, and Play
    // gets the rest with the whole replay.
    settings.level = replay->start.level;
    settings.frameDt = replay->start.tick;
    SimGame game(settings, out, err);
    run.status = game.Play(*replay);
    run.out = out.str();
    run.err = err.str();
    // The game played back is recorded in its turn, so a test can compare the second recording
    // with the first.
    run.replay = Written(game);
    return run;
}

// A file in the temporary folder that lives as long as the object. The process id keeps test
// processes apart, but two objects of the same name in one process would share a path.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& name, const std::string& text = {})
        : path_(std::filesystem::temp_directory_path() /
                ("toffola-replay-" + std::to_string(::getpid()) + "-" + name)) {
        // The file is created even when the text is empty. The stream is a temporary, closed at
        // the end of this statement, so the content is on disk before a program is given the path.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~ScratchFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// The program itself: `toffola sim ARGS`, standard output and error apart.
Played Program(const std::string& args) {
    // Declared first so that the file is still there when it is read at the end; it is removed on
    // return.
    ScratchFile errors("stderr.txt");
    const std::string line = std::string(TOFFOLA_BINARY) + " sim --resources " + kResources + " " +
                             args + " 2>" + errors.path();
    Played run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    run.status = WEXITSTATUS(::pclose(pipe));
    std::ifstream in(errors.path());
    // Copies every character, newlines included, which the tests that count error lines depend on.
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

class ReplayTest : public ShippedGameTest {};

// Every one of the first forty shipped levels, played by the bot, plays back to the same
// lines here and in another process.
class ShippedReplay : public ReplayTest, public testing::WithParamInterface<int> {};

// The seed follows from the level: level 8 plays with seed 108, the same game the test on repeated
// playback uses.
TEST_P(ShippedReplay, ABotGamePlaysBackToTheSameLinesHereAndInAnotherProcess) {
    const int level = GetParam();
    const Played recorded = BotGame(level, 100 + level);
    ASSERT_EQ(recorded.status, SimGame::kOk) << recorded.err;
    ASSERT_FALSE(recorded.replay.empty());
    // Makes sure that turns were really played. Two runs that did nothing would also print equal
    // lines.
    EXPECT_NE(recorded.out.find("\"event\":\"turnEnd\""), std::string::npos) << recorded.out;
    EXPECT_LT(recorded.replay.size(), App::ReplayRecorder::kRunBytes);

    const Played here = Playback(recorded.replay);
    EXPECT_EQ(here.status, SimGame::kOk) << here.err;
    EXPECT_EQ(here.out, recorded.out);

    ScratchFile file("level-" + std::to_string(level) + ".jsonl", recorded.replay);
    const Played there = Program("--replay " + file.path());
    EXPECT_EQ(there.status, SimGame::kOk) << there.err;
    // Comparing the last lines first shows a different end in short form, ahead of the comparison
    // of the whole output.
    EXPECT_EQ(LastLine(there.out), LastLine(recorded.out));
    EXPECT_EQ(there.out, recorded.out);
}

// Range leaves out its upper bound, so this gives levels 1 to 40.
INSTANTIATE_TEST_SUITE_P(FirstForty, ShippedReplay, testing::Range(1, 41));

// Level 8 played by the bot sets marmalade flies off: where one wandered came from its object
// id, so a second game in the same process went another way.
TEST_F(ReplayTest, TheSameReplayPlaysTheSameTwiceInOneProcess) {
    const Played recorded = BotGame(8, 108);
    ASSERT_EQ(recorded.status, SimGame::kOk) << recorded.err;
    const Played first = Playback(recorded.replay);
    const Played second = Playback(recorded.replay);
    EXPECT_EQ(first.status, SimGame::kOk) << first.err;
    EXPECT_EQ(second.status, SimGame::kOk) << second.err;
    EXPECT_EQ(first.out, recorded.out);
    EXPECT_EQ(second.out, first.out);
    // Played back, the run records itself again step for step.
    EXPECT_EQ(first.replay, recorded.replay);
    // A new bot game after two playbacks must still print the same, so nothing those games left in
    // the process may steer it.
    EXPECT_EQ(BotGame(8, 108).out, recorded.out);
}

// Mixes steps that don't come from the pointer with a touch, so the replay has to keep both sorts
// in their order.
TEST_F(ReplayTest, ScriptStepsWithoutThePointerArePlayedBack) {
    const Played recorded =
        Scripted(8, 9, "prefs Sound 0\nboost Bomb\ntouch 4 6\nboost ExtraMoves\nidle\n");
    ASSERT_EQ(recorded.status, SimGame::kOk) << recorded.err;
    // Looks for the steps in the recording itself. Equal output alone would not show that a step
    // was recorded, as one without effect on the lines could be lost unnoticed.
    for (const char* step : {"\"prefs\":\"Sound\"", "\"boost\":\"Bomb\"", "\"pointer\":\"down\""})
        EXPECT_NE(recorded.replay.find(step), std::string::npos) << step;
    const Played back = Playback(recorded.replay);
    EXPECT_EQ(back.status, SimGame::kOk) << back.err;
    EXPECT_EQ(back.out, recorded.out);
}

// The boosts a player owns decide what a boost button does: the replay starts with them.
TEST_F(ReplayTest, TheBoostsOwnedAtTheStartArePlayedBackWithIt) {
    // Set before the game starts, because the replay notes the boosts owned at that moment.
    Platform::PlayerPrefs::SetInt("Bomb", 3);
    const Played recorded = Scripted(8, 9, "click BoostBomb\ntouch 4 6\nidle\n");
    ASSERT_EQ(recorded.status, SimGame::kOk) << recorded.err;
    EXPECT_NE(recorded.replay.find("\"boosts\":{\"Bomb\":3}"), std::string::npos)
        << recorded.replay;
    // The stock is noted after the recorded run and then emptied, so the playback can get its
    // bombs only from the replay. It must finish with the same number left as the recorded run.
    const int left = Platform::PlayerPrefs::GetInt("Bomb");
    Platform::PlayerPrefs::SetInt("Bomb", 0);
    const Played back = Playback(recorded.replay);
    EXPECT_EQ(back.status, SimGame::kOk) << back.err;
    EXPECT_EQ(back.out, recorded.out);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("Bomb"), left);
}

// Only the score in the end line is changed, so the replay still reads as valid and is played
// through. The difference shows when the ends are compared, which gives kDiverged and not
// kBadInput.
TEST_F(ReplayTest, AnEndThatDiffersIsReportedAsDiverged) {
    const Played recorded = Scripted(8, 5, "swap 2 0 2 1\n");
    std::istringstream in(recorded.replay);
    std::string error;
    auto replay = Replay::Read(in, error);
    ASSERT_TRUE(replay) << error;
    replay->end["score"] = 999999;
    const Played back = Playback(replay->Write());
    EXPECT_EQ(back.status, SimGame::kDiverged);
    EXPECT_NE(back.err.find("the end differs"), std::string::npos) << back.err;
}

// The program writes the replay of a scripted run and plays it back to the same lines.
TEST_F(ReplayTest, TheProgramWritesAndPlaysAReplay) {
    ScratchFile script("script.txt", "swap 2 0 2 1\nwait 1\n");
    // Created empty; the first run writes the replay into it and the second reads it. Program
    // returns only after its process has ended, so the file is complete by then.
    ScratchFile replay("written.jsonl");
    const Played recorded =
        Program("--level 8 --seed 4 --script " + script.path() + " --replay-out " + replay.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const Played back = Program("--replay " + replay.path());
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, recorded.out);
}

// Bad replay files: refused in one line naming what is wrong, nothing played.
struct BadReplay {
    // Names both the test case and its scratch file, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Turns a sound replay's text into the bad one.
    std::string (*spoil)(const std::string& sound);
    // A part of the expected error line. It can stop short where the rest depends on the
    // recording, such as the line number a cut in the middle falls on.
    const char* reason;
};

// Changes the first match only. Without a match the text stays sound, the program plays it, and
// the case fails on its status, so a pattern that no longer fits the replay format does not go
// unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The first value of `key` in the text replaced by `value`.
std::string ReplaceValue(std::string text, const std::string& key, const std::string& value) {
    // The opening quote is part of the search, so "x" is not found inside "sx".
    const auto at = text.find("\"" + key + "\":");
    if (at == std::string::npos) return text;
    // Skips the key, its two quotes and the colon: for "x" that is 1 + 3 characters. The old value
    // runs up to the next comma or closing brace, which suits plain values but would cut an array
    // at its first comma. The new value may bring a further key with it, as when 5,"ticks":-2
    // takes the place of a frame count.
    const auto from = at + key.size() + 3;
    text.replace(from, text.find_first_of(",}", from) - from, value);
    return text;
}

// Keeps the newline. Without one, npos + 1 wraps to 0 and the result is empty, while
// AfterFirstLine returns the whole text, so the two parts together make up the text in either
// case.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n') + 1);
}

std::string AfterFirstLine(const std::string& text) {
    return text.substr(text.find('\n') + 1);
}

// Each entry is applied to the same sound recording. The lambdas capture nothing, which is what
// lets them convert to the plain function pointer in BadReplay.
const BadReplay kBadReplays[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "empty: not a replay"},
    {"CutShort", [](const std::string& s) { return s.substr(0, s.rfind("{\"end\"")); },
     "cut short: no end line"},
    {"CutMidLine", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "line "},
    {"Oversized", [](const std::string& s) { return s + std::string(Replay::kMaxBytes, ' '); },
     "larger than 1048576 bytes"},
    {"NotAReplay", [](const std::string&) { return std::string("swap 2 0 2 1\n"); },
     "line 1: not a replay (not JSON)"},
    {"OtherFormat",
     [](const std::string& s) { return Replace(s, "{\"replay\":1", "{\"replay\":7"); },
     "replay format 7, this game reads format 1"},
    {"OtherGameVersion",
     [](const std::string& s) { return Replace(s, "\"game\":\"0.1.0\"", "\"game\":\"0.0.9\""); },
     "recorded by game version 0.0.9, this is version 0.1.0"},
    {"ChangedRecord",
     [](const std::string& s) { return ReplaceValue(s, "record", "\"0123456789abcdef\""); },
     "the record of level 8 changed since it was recorded (record 0123456789abcdef then"},
    {"ChangedKinds",
     [](const std::string& s) { return ReplaceValue(s, "kinds", "\"fedcba9876543210\""); },
     "the square and item kinds changed"},
    {"UnknownKey",
     [](const std::string& s) { return Replace(s, "{\"frames\":", "{\"rm\":1,\"frames\":"); },
     "line 2: unknown key \"rm\""},
    {"HugeFrameCount", [](const std::string& s) { return ReplaceValue(s, "frames", "9999999999"); },
     "line 2: \"frames\" is out of range (9999999999)"},
    {"TooManyFrames",
     [](const std::string& s) {
         return FirstLine(s) + "{\"frames\":2000000}\n{\"frames\":1}\n" + AfterFirstLine(s);
     },
     "line 3: more than the most frames a replay runs"},
    {"PointerNotANumber", [](const std::string& s) { return ReplaceValue(s, "x", "\"1e999\""); },
     "\"x\" is not a number"},
    {"PointerFarAway", [](const std::string& s) { return ReplaceValue(s, "sx", "1e300"); },
     "\"sx\" is out of range"},
    {"NegativeTicks",
     [](const std::string& s) { return ReplaceValue(s, "frames", "5,\"ticks\":-2"); },
     "\"ticks\" is out of range (-2)"},
    {"ClickPathWithAControlCharacter",
     [](const std::string& s) {
         return FirstLine(s) + "{\"click\":\"Pause\\u0000Button\"}\n" + AfterFirstLine(s);
     },
     "line 2: \"click\" holds a control character"},
    {"DeepNesting",
     [](const std::string& s) {
         return FirstLine(s) + std::string(3000, '[') + "\n" + AfterFirstLine(s);
     },
     "line 2: not JSON"},
    {"AllZeroRandomState",
     [](const std::string& s) {
         // ReplaceValue would stop at the first comma of the array, so the closing bracket is
         // sought here. The + 1 takes that bracket in: in "random":[1,2] it stands 13 characters
         // after the start, and 14 characters are replaced.
         const auto from = s.find("\"random\":[");
         const auto to = s.find(']', from);
         std::string changed = s;
         changed.replace(from, to - from + 1, "\"random\":[0,0,0,0]");
         return changed;
     },
     "\"random\" is all zero"},
    {"AfterTheEnd", [](const std::string& s) { return s + "{\"frames\":1}\n"; },
     "a line after the end line"},
};

class ReplayBadInput : public ReplayTest, public testing::WithParamInterface<BadReplay> {
  protected:
    static const std::string& Sound() {
        // A local static, so the game is played once, at the first call from a running test, and
        // shared by the later cases in the same process. Playing it at namespace scope would come
        // before the fixture's set-up.
        static const std::string sound = [] { return Scripted(8, 5, "swap 2 0 2 1\n").replay; }();
        return sound;
    }
};

TEST_P(ReplayBadInput, IsRefusedInOneLineNamingWhatIsWrong) {
    const std::string sound = Sound();
    // An empty recording would be refused whatever a case did to it, so the wrong cause could pass
    // for the right one.
    ASSERT_FALSE(sound.empty());
    ScratchFile file(std::string(GetParam().name) + ".jsonl", GetParam().spoil(sound));
    const Played run = Program("--replay " + file.path());
    EXPECT_EQ(run.status, SimGame::kBadInput);
    // No output at all means the whole file is checked before play begins, even when the fault
    // stands after the end line.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind from position 0 can match only at the very start, so the error line has to begin with
    // the path of the file.
    EXPECT_EQ(run.err.rfind(file.path() + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Files, ReplayBadInput, testing::ValuesIn(kBadReplays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, AReplayOfALevelFileNeedsThatFile) {
    ScratchFile level("level.json");
    // The ScratchFile has already created an empty file at this path, so the copy must be allowed
    // to overwrite it.
    std::filesystem::copy_file(kResources + "/Levels/Level_8.json", level.path(),
                               std::filesystem::copy_options::overwrite_existing);
    ScratchFile script("file-script.txt", "swap 2 0 2 1\n");
    ScratchFile replay("file.jsonl");
    const Played recorded = Program("--level-file " + level.path() + " --script " + script.path() +
                                    " --replay-out " + replay.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // Without the level file the replay is refused; the program must not turn to a shipped level
    // in its place.
    const Played without = Program("--replay " + replay.path());
    EXPECT_EQ(without.status, SimGame::kBadInput);
    EXPECT_NE(without.err.find("recorded on a level file: give it with --level-file"),
              std::string::npos)
        << without.err;
    const Played with = Program("--replay " + replay.path() + " --level-file " + level.path());
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, recorded.out);
    // A level file changed in any value is another record.
    std::string text;
    {
        // The inner block closes the reader before the same file is emptied and written again.
        std::ifstream in(level.path());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Raises the move limit from 25 to 26 and leaves the rest as it was. If the level held no such
    // limit the text would not change, the replay would play, and the check on kBadInput would
    // fail.
    std::ofstream(level.path(), std::ios::trunc) << Replace(text, "\"limit\":25", "\"limit\":26");
    const Played changed = Program("--replay " + replay.path() + " --level-file " + level.path());
    EXPECT_EQ(changed.status, SimGame::kBadInput);
    EXPECT_NE(changed.err.find("changed since it was recorded"), std::string::npos) << changed.err;
}

}  // namespace
}  // namespace Toffola::Tests
