#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelEndValues.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/SimReporter.h"
#include "app/SimRequestPump.h"
#include "app/SimScript.h"
#include "app/SimServices.h"
#include "board/ItemsTypes.h"
#include "board/LevelData.h"
#include "level_play/GameState.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Core {
class AI;
}
namespace Toffola::Platform {
class GameObject;
class Selectable;
}  // namespace Toffola::Platform
namespace Toffola::Scripts::MapScripts {
class MapLevel;
}
namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Level {
class BoostIconBase;
class FieldBoard;
class LevelManager;
}  // namespace Toffola::Scripts::Level

namespace Toffola::App {

class TickClock;

// The "game" scene headless on a virtual clock, driven by script commands as a player would
// drive it, reporting what happens as JSON lines.
class SimGame {
  public:
    // Exit statuses of the simulator.
    static constexpr int kOk = 0;
    static constexpr int kBadInput = 2;
    static constexpr int kTimeBound = 3;
    // A replay that did not play as it was recorded (its end line differs, or a step found
    // nothing to act on).
    static constexpr int kDiverged = 4;

    struct Settings {
        int level = 1;
        // A level record to play instead of the shipped level `level`.
        std::shared_ptr<Scripts::Level::LevelData> levelRecord;
        int seed = 1;
        double frameDt = 1.0 / 60.0;
        double maxSeconds = 600.0;
        // "main": the run starts at the sign-in scene against the backend at `server`; "map":
        // at the level map (as a guest, or against `server`).
        std::string scene = "game";
        std::string server;
        // The level record's file when `levelRecord` came from one (the replay's record version).
        std::string levelFile;
        // Where the replay hot key writes; empty: no hot key.
        std::string replayFolder;
    };

    SimGame(const Settings& settings, std::ostream& out, std::ostream& err);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // The copy of a level record that a run plays (what the loader makes of a shipped level).
    static std::shared_ptr<Scripts::Level::LevelData> PlayCopy(
        const std::shared_ptr<Scripts::Level::LevelData>& record, int n);

    // Opens the level through the test-play key and runs until the player may act.
    int Start();
    // Checks the script's squares against the field, then runs every command; stops at the
    // first that fails. Prints the `end` line last.
    int Run(const SimScript& script);
    // Plays `replay` from its start state, printing what a scripted run prints, the `end` line
    // last; kDiverged (with a line on standard error) when the end differs from the recorded.
    int Play(const Replay& replay);

    // What a player (the bot, a script command) drives and reads between commands. Each
    // returns the exit status: kOk to go on.
    // The swap of the items at two neighbouring squares as `swap` plays it: press, drag half a
    // square, release; then until idle, or with `untilIdle` false back at once (its decision is
    // reported when it is taken, a refusal when the board next rests).
    int Swap(int col1, int row1, int col2, int row2, bool untilIdle = true);
    // The last swap was accepted (a move was spent).
    bool LastSwapAccepted() const { return lastSwapAccepted_; }
    int RunUntilIdle();
    // Runs `seconds` of game time.
    int Wait(double seconds, const std::string& what = "wait");
    // Runs `n` frames.
    int RunFrames(int n);
    int Touch(int col, int row);
    int Boost(const std::string& name);
    int Paint(int col, int row, Scripts::Items::ItemsTypes type, int colour);
    int Dump();
    int Hint();
    // The UI object at `path` (object names joined by "/", starting anywhere, the first active
    // match): press and release on it, type into it, print its label, wait for it.
    int Click(const std::string& path);
    int Type(const std::string& path, const std::string& text);
    int Text(const std::string& path);
    int WaitFor(const std::string& path);
    int OpenPopup(const std::string& name);
    int Scene();
    // The keys of a key command's NAME ("Escape", "F11", "Alt+Return"), held in that order;
    // empty for a name it does not know.
    static std::vector<Platform::KeyCode> KeyChord(const std::string& name);
    int Key(const std::string& name);
    int Unfocus();
    int ShowSettings();
    bool LevelEnded() const;
    // Prints the `end` line.
    void End();
    // The `end` line's fields for the level `controller` runs (none: no level).
    static SimReporter::Fields EndFields(Scripts::Level::LevelManager* controller);
    static LevelEndValues EndValues(Scripts::Level::LevelManager* controller);
    static SimReporter::Fields EndFields(const LevelEndValues& values);
    int SetPref(const std::string& key, int value);
    const ReplayRecorder& recorder() const { return recorder_; }
    Scripts::Level::LevelManager* Controller() const { return controller_.Get(); }
    Scripts::Level::FieldBoard* Field() const;
    Scripts::Core::AI* Scanner() const { return ai_.Get(); }
    double GameSeconds();

  private:
    // Builds the "game" scene, calls `built` (a replay's start state) and starts its run.
    void BuildGame(const std::function<void()>& built = {});
    void ClickOn(const std::string& path, Platform::Selectable* button,
                 Scripts::MapScripts::MapLevel* level);
    bool OpenMenu(const std::string& name);
    void ArmBoost(const std::string& name);
    void FollowGesture(const Replay::Step& step);
    std::string ScriptStep(const Replay::Step& step);
    // After a played swap gesture: the refusal is reported when the board rests, as `swap` does.
    void WatchForRefusal();
    int Execute(const SimScript& script, const SimScript::Command& command);
    int StartAtSignIn();
    void FollowSceneLoads();
    void ReportTurnEnds();
    // Runs frames until `pred` holds; the time bound prints an error line.
    int RunUntil(const std::function<bool()>& pred, const std::string& what);
    bool Idle() const;
    // The command being run cannot be: its line and `why` on standard error.
    int Refuse(const std::string& why);
    // The active object at `path`, or none (refused).
    Platform::GameObject* Target(const std::string& path);

    Scripts::Items::Item* ItemAt(int col, int row) const;
    Platform::Vector3 SquarePosition(int col, int row) const;
    void PressAt(Platform::Vector3 world);
    void MovePointerTo(Platform::Vector3 world);
    void Release();
    void Frames(int n);
    void ReportSwapDecision(bool accepted);

    Settings settings_;
    std::ostream& err_;
    SimReporter reporter_;
    TickClock* clock_ = nullptr;  // the engine's
    Platform::Engine engine_;
    ReplayRecorder recorder_;
    // Playback: the swap gesture being played.
    bool gestureMoved_ = false;
    int watchRefusal_ = -1;  // frames to skip before the rest is watched; -1: not watching
    std::shared_ptr<SimServices> services_ = std::make_shared<SimServices>();
    Platform::Ref<Scripts::Level::LevelManager> controller_;
    Platform::Ref<Scripts::Core::AI> ai_;
    std::vector<Platform::Ref<Scripts::Level::BoostIconBase>> boosts_;
    std::optional<Scripts::Level::GameState> reportedState_;
    bool swapDecided_ = false;
    bool swapPending_ = false;           // a swap returned before its decision
    const SimScript* script_ = nullptr;  // the command being run, for Refuse
    const SimScript::Command* command_ = nullptr;
    bool lastSwapAccepted_ = false;
    int logSink_ = -1;
    int turnEndSubscription_ = -1;
    int idleFrames_ = 0;
    int sceneLoadedHook_ = -1;
    SimRequestPump requests_;
};

}  // namespace Toffola::App
