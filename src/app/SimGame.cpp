/*
 * Runs the game headless, one fixed clock tick a frame, and drives it by a script or a recorded
 * replay. For a script, Start opens the scene and Run passes each command through Execute to its
 * table row, whose action feeds the input system or calls game objects and often runs frames until
 * Idle holds. Clicks, boosts, paints, prefs and popups are recorded as steps, which ScriptStep
 * plays back through the same helpers. Waits share RunUntil and its time bound. Results leave as
 * events through reporter_, refusals as lines on err_.
 */
#include "app/SimGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "app/ReplayPlayer.h"
#include "app/ScenePath.h"
#include "app/SimCommandTable.h"
#include "app/TickClock.h"
#include "board/BlockKinds.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "board/Target.h"
#include "level_play/BoostAnimation.h"
#include "level_play/BoostIconBase.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/NullRenderer.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/TextMesh.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/LevelsMap.h"
#include "progress/MapLevel.h"
#include "progress/MenuReference.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/PlayerSettings.h"
#include "scenes/SceneCatalog.h"

namespace Toffola::App {

using Platform::GameObject;
using Platform::Vector3;
using Scripts::Blocks::BlockKinds;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldBoard;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;
using Fields = SimReporter::Fields;

namespace {

// Idle must hold for more than this many frames in a row, so a wait ends on the sixth quiet one. A
// single busy frame starts the count again.
constexpr int kQuietFrames = 5;

// The simulator's clock: one tick a frame, as a virtual clock advances.
std::unique_ptr<Platform::IClock> MakeClock(double frameDt, TickClock*& clock) {
    // The caller gets ownership of the clock and, through `clock`, a plain pointer to it for the
    // recorder and the replay player. That pointer is good for as long as the owner keeps the
    // clock.
    auto made = std::make_unique<TickClock>(frameDt, false, false);
    clock = made.get();
    return made;
}

// "#rrggbbaa".
std::string ColourText(const Platform::Color& c) {
    // Room for "#", eight hex digits and the terminating zero.
    char text[10];
    auto byte = [](float v) {
        // Clamping first keeps each channel within two hex digits. A value of 0.5 gives 127.5,
        // which rounds to 128 and prints as 80.
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return text;
}

std::string StateName(GameState state) {
    return std::string(Scripts::Level::GameStateNames.Name(state));
}

}  // namespace

// clock_ is filled as a side effect of building engine_, so nothing may use it before that. The
// callbacks set up here capture `this`, which ties them to the object's address.
SimGame::SimGame(const Settings& settings, std::ostream& out, std::ostream& err)
    : settings_(settings), err_(err), reporter_(out), engine_(MakeClock(settings.frameDt, clock_)) {
    recorder_.Attach(engine_, *clock_, {settings.levelFile, settings.replayFolder});
    logSink_ = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& text) {
        // Info entries are dropped, so the event stream carries the other levels alone.
        if (level == Platform::LogLevel::Info) return;
        reporter_.Write("log", Fields{{"level", Platform::LogLevelName(level)}, {"text", text}});
    });
    services_->onState = [this](GameState state) {
        // A state is reported when it differs from the last one reported; repeated calls with the
        // same state print nothing.
        if (reportedState_ == state) return;
        reportedState_ = state;
        reporter_.Write("state", Fields{{"state", StateName(state)}});
    };
    services_->onSwapAccepted = [this] { ReportSwapDecision(true); };
}

// The log, the scene manager and the turn event outlive this object and hold callbacks that
// capture `this`, so they must be removed here. A negative id means the hook was not set, as when
// the object goes away before a scene was started.
SimGame::~SimGame() {
    if (turnEndSubscription_ >= 0) LevelManager::OnTurnEnd.Unsubscribe(turnEndSubscription_);
    if (sceneLoadedHook_ >= 0) Platform::SceneManager::RemoveSceneLoaded(sceneLoadedHook_);
    Platform::Log::RemoveSink(logSink_);
}

// Serves both the trial load in SimCommand and the scene's level source, so both get the level the
// same way. `record` must not be null. It becomes the shared LevelData::THIS before the copy is
// made, and a failed copy comes back as null for the caller to test.
std::shared_ptr<Scripts::Level::LevelData> SimGame::PlayCopy(
    const std::shared_ptr<Scripts::Level::LevelData>& record, int n) {
    // As the loader does for a shipped level: the record is the stored level, the run plays a copy.
    Scripts::Level::LevelData::THIS = record;
    auto play = record->DeepCopyForPlay(n);
    if (play) {
        play->LoadTargetObject();
        play->InitTargetObjects();
    }
    return play;
}

// The order of steps matters. `built` lets a replay restore its start state after the scene exists
// and before the recorder begins its run, and the hooks are in place before OpenLevel, so what
// opening the level sets off is already reported.
void SimGame::BuildGame(const std::function<void()>& built) {
    Scenes::GameSceneBuilder::Settings scene;
    scene.services = services_;
    // The lambda shares ownership of the record and makes a new copy at each request, so a retry
    // does not start from a level already played on.
    if (auto record = settings_.levelRecord)
        scene.levelSource = [record](int n) { return PlayCopy(record, n); };
    const auto made = Scenes::GameSceneBuilder::Build(scene);
    controller_ = made.controller;
    ai_ = made.ai;
    // A run starts once its scene is built, as a scene load starts one.
    if (built) built();
    recorder_.BeginRun();
    FollowSceneLoads();
    ReportTurnEnds();
    Scenes::GameSceneBuilder::OpenLevel(settings_.level);
}

int SimGame::Start() {
    if (settings_.scene == "main" || settings_.scene == "map") return StartAtSignIn();
    // Seeded before the scene is built, so that whatever building and opening the level draw from
    // Random repeats for the same seed.
    Platform::Random::InitState(settings_.seed);
    BuildGame();
    return RunUntil(
        [this] {
            const GameState s = controller_->gameStatus();
            return s == GameState::Playing || s == GameState::Tutorial;
        },
        "the level did not reach Playing");
}

// A level opened from the sign-in screen, or a panel's retry or next reloading the scene: the
// commands go on with the new scene's controller.
void SimGame::FollowSceneLoads() {
    sceneLoadedHook_ = Platform::SceneManager::AddSceneLoaded([this](Platform::Scene&) {
        controller_ = LevelManager::THIS;
        ai_ = Scripts::Core::AI::THIS;
        // Forgetting the last state makes the new scene's first one print even when it is the
        // same.
        reportedState_.reset();
    });
}

void SimGame::ReportTurnEnds() {
    // The event is static, so one subscription lasts across scene reloads. The controller is
    // looked up when the event fires, and a turn end without one is skipped.
    turnEndSubscription_ = LevelManager::OnTurnEnd.Subscribe([this] {
        auto* c = controller_.Get();
        if (!c) return;
        reporter_.Write("turnEnd", Fields{{"moveID", c->moveID},
                                          {"score", LevelManager::Score},
                                          {"limit", c->levelData ? c->levelData->limit : 0},
                                          {"combo", c->turnCombo},
                                          {"passes", c->destLoopIterations}});
    });
}

// Opens the menus instead of a level. The server address and the request pump are set up before
// the first scene is opened, so that its requests already find them.
int SimGame::StartAtSignIn() {
    Platform::Random::InitState(settings_.seed);
    if (!settings_.server.empty()) Accounts::kt_PortalisDataBase::UseServer(settings_.server);
    requests_.AttachTo(engine_);
    Scenes::SceneCatalog::Settings catalog;
    // Without a server the map asks no time server: nothing touches the network.
    catalog.network = !settings_.server.empty();
    // The catalog gets the same services object each time, with the current account put into it.
    // The state and swap callbacks set in the constructor thus reach a level opened later from the
    // map.
    catalog.services = [this](std::shared_ptr<Scripts::Level::IAccountRecord> record) {
        services_->account = std::move(record);
        return services_;
    };
    if (settings_.scene == "map") {
        Scenes::SceneCatalog::Register(catalog);
        Platform::SceneManager::LoadScene("map");
    } else {
        Scenes::SceneCatalog::OpenMain(catalog);
    }
    FollowSceneLoads();
    ReportTurnEnds();
    // Either the sign-in object or the map ends this wait, whichever appears first.
    const int status = RunUntil(
        [] {
            return Accounts::kt_Portalis::Instance != nullptr ||
                   Scripts::MapScripts::LevelsMap::_instance != nullptr;
        },
        "the first scene did not open");
    // Until its start-up checks are done and the player may act.
    return status == kOk ? RunUntilIdle() : status;
}

// Stops at the first command that does not return kOk. A wait that ran out of time still prints
// the end event, while bad input does not.
int SimGame::Run(const SimScript& script) {
    int status = kOk;
    for (const auto& command : script.commands) {
        status = Execute(script, command);
        if (status != kOk) break;
    }
    if (status != kBadInput) End();
    return status;
}

int SimGame::Execute(const SimScript& script, const SimScript::Command& command) {
    // Lets Refuse name the place in the script while the command runs.
    script_ = &script;
    command_ = &command;
    // The script was checked against the level before the run; a later field may be smaller.
    if (FieldBoard* f = Field()) {
        // A run from the sign-in screen or the map meets its first check against a level here, as
        // Simulate returns before its own. With no level data the colour limit passed on is 0.
        const int colours = controller_->levelData ? controller_->levelData->colorLimit : 0;
        if (auto why =
                SimScript::Misfit(command, f->fieldData.maxCols, f->fieldData.maxRows, colours);
            !why.empty())
            return Refuse(why);
    }
    // Without a level (the sign-in scene, the moderation scene) the board commands have
    // nothing to act on.
    static const char* const kBoardCommands[] = {"swap", "touch", "boost", "paint", "dump", "hint"};
    // ArmBoost and Dump use the controller without testing it and rely on this refusal.
    if (!controller_)
        for (const char* board : kBoardCommands)
            if (command.name == board) return Refuse("no level is open");
    const auto* row = SimCommandTable::Find(command.name);
    const int status = row ? row->action(*this, script, command) : Refuse("unknown command");
    script_ = nullptr;
    command_ = nullptr;
    return status;
}

// Returns kBadInput so that a caller can refuse and leave in one statement. Outside a command the
// bare reason is printed.
int SimGame::Refuse(const std::string& why) {
    err_ << (script_ && command_ ? script_->Where(*command_, why) : why) << std::endl;
    return kBadInput;
}

// A missing object is already reported when this returns null, so callers just return kBadInput
// and must not refuse again.
GameObject* SimGame::Target(const std::string& path) {
    GameObject* target = ScenePath::Find(path);
    if (!target) Refuse("no active object at \"" + path + "\"");
    return target;
}

int SimGame::Click(const std::string& path) {
    GameObject* target = Target(path);
    if (!target) return kBadInput;
    // Buttons, toggles and drop-downs take a click alike; a level button of the map a tap.
    auto* button = target->GetComponent<Platform::Selectable>();
    auto* level = target->GetComponent<Scripts::MapScripts::MapLevel>();
    if (!button && !level) return Refuse("\"" + path + "\" is not a button");
    ClickOn(path, button, level);
    return RunUntilIdle();
}

// Shared by the click command and by playback. At least one of the two pointers must be set, and
// the button wins when the object has both. The step is recorded before the click acts, so it
// comes ahead of anything the click sets off.
void SimGame::ClickOn(const std::string& path, Platform::Selectable* button,
                      Scripts::MapScripts::MapLevel* level) {
    Replay::Step step;
    step.kind = Replay::Kind::Button;
    step.text = path;
    recorder_.Record(std::move(step));
    if (button)
        button->OnPointerClick();
    else
        level->Tap();
}

// Text goes through the field's own Type, and one frame follows instead of a wait for idle.
int SimGame::Type(const std::string& path, const std::string& text) {
    GameObject* target = Target(path);
    if (!target) return kBadInput;
    auto* field = target->GetComponent<Platform::InputField>();
    if (!field) return Refuse("\"" + path + "\" is not a text input");
    field->Type(text);
    Frames(1);
    return kOk;
}

int SimGame::Text(const std::string& path) {
    GameObject* target = Target(path);
    if (!target) return kBadInput;
    // A text input shows its text in its label; a world label (TextMesh) has text and colour
    // as a UI label has. An object with no label prints an empty text and no colour.
    std::string text;
    Fields color = nullptr;
    // The input field is tried first, because the label search below looks into children and could
    // find the field's own label instead.
    if (auto* field = target->GetComponent<Platform::InputField>()) {
        text = field->text();
        if (auto* label = field->textComponent.Get()) color = ColourText(label->color);
    } else if (auto* label = target->GetComponentInChildren<Platform::Text>()) {
        text = label->text;
        color = ColourText(label->color);
    } else if (auto* mesh = target->GetComponentInChildren<Platform::TextMesh>()) {
        text = mesh->text;
        color = ColourText(mesh->color);
    }
    reporter_.Write("text",
                    Fields{{"path", path}, {"text", text}, {"active", true}, {"color", color}});
    return kOk;
}

int SimGame::OpenPopup(const std::string& name) {
    if (!OpenMenu(name)) return Refuse("no popup \"" + name + "\"");
    return RunUntilIdle();
}

// False both when there are no menus and when they do not open that name. It runs no frames, so
// playback can use it between recorded ones; OpenPopup adds the wait.
bool SimGame::OpenMenu(const std::string& name) {
    auto* menus = Scripts::GUI::MenuReference::THIS;
    Replay::Step step;
    step.kind = Replay::Kind::Popup;
    step.text = name;
    recorder_.Record(std::move(step));
    return menus && menus->Open(name);
}

// An object that is not there yet is no bad input here, unlike in Target. Just the time bound
// gives up on it, with kTimeBound.
int SimGame::WaitFor(const std::string& path) {
    return RunUntil([path] { return ScenePath::Find(path) != nullptr; }, "wait-for " + path);
}

int SimGame::Scene() {
    Fields popups = Fields::array();
    for (const std::string& popup : ScenePath::ActiveTagged("Popup"))
        popups.push_back(popup);
    // A level opened by itself is built into the first scene, which has no name of its own.
    const Platform::Scene& active = Platform::SceneManager::GetActiveScene();
    const std::string name = active.buildIndex >= 0 ? active.name : std::string("game");
    reporter_.Write("scene", Fields{{"name", name}, {"popups", popups}});
    return kOk;
}

// Keys come in the order they are pressed, modifier first. An empty list means an unknown name,
// which is what the table's KnownKey tests.
std::vector<Platform::KeyCode> SimGame::KeyChord(const std::string& name) {
    using Platform::KeyCode;
    if (name == "Escape") return {KeyCode::Escape};
    if (name == "F11") return {KeyCode::F11};
    if (name == "Alt+Return") return {KeyCode::LeftAlt, KeyCode::Return};
    return {};
}

int SimGame::Key(const std::string& name) {
    const auto keys = KeyChord(name);
    // Held together for a frame, as fingers do, then let go.
    for (const auto key : keys)
        Platform::Input::InjectKey(key, true);
    Frames(1);
    // Released in reverse: for Alt+Return the order is Alt down, Return down, one frame, Return
    // up, Alt up. The modifier is thus held for as long as the key it modifies.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        Platform::Input::InjectKey(*key, false);
    return RunUntilIdle();
}

int SimGame::Unfocus() {
    // The frame between the two calls gives the game one update without focus.
    Platform::Input::InjectFocus(false);
    Frames(1);
    Platform::Input::InjectFocus(true);
    return RunUntilIdle();
}

int SimGame::ShowSettings() {
    // Without a sound player both volumes stay 0 and are printed as false.
    float sound = 0, music = 0;
    if (const auto* player = Platform::SoundBase::Instance) {
        player->mixer.GetFloat(Platform::AudioMixer::kSoundVolume, sound);
        player->mixer.GetFloat(Platform::AudioMixer::kMusicVolume, music);
    }
    reporter_.Write(
        "settings",
        Fields{{"sound", sound > 0},
               {"music", music > 0},
               {"fullscreen", engine_.renderer().fullscreen()},
               {"itemSet", Platform::PlayerPrefs::GetInt(Scenes::PlayerSettings::kItemSet, 0) > 0
                               ? "colour-blind"
                               : "standard"}});
    return kOk;
}

// --- Running ----------------------------------------------------------------------------------

int SimGame::RunUntil(const std::function<bool()>& pred, const std::string& what) {
    // Running out of time is an outcome of the run and not bad input, so it goes to the output as
    // an error event and leaves err_ alone.
    if (engine_.RunUntil(pred, settings_.maxSeconds)) return kOk;
    reporter_.Write("error",
                    Fields{{"text", what + ": no result within " +
                                        std::to_string(settings_.maxSeconds) + " s of game time"}});
    return kTimeBound;
}

int SimGame::Wait(double seconds, const std::string& what) {
    // Half a frame of slack keeps the sum of frame times from missing the end by a rounding.
    const double until = engine_.time().time + seconds - settings_.frameDt / 2.0;
    return RunUntil([this, until] { return engine_.time().time >= until; }, what);
}

double SimGame::GameSeconds() {
    return engine_.time().time;
}

int SimGame::RunUntilIdle() {
    // Quiet frames counted by an earlier wait must not shorten this one.
    idleFrames_ = 0;
    const int status = RunUntil(
        [this] {
            idleFrames_ = Idle() ? idleFrames_ + 1 : 0;
            return idleFrames_ > kQuietFrames;
        },
        "idle");
    // Nothing accepted a swap that returned early by the time the board rests: refused.
    if (swapPending_) ReportSwapDecision(false);
    return status;
}

// The predicate counts its own calls: for N = 3 it is false at 0, 1 and 2 and true on the fourth.
// The time bound applies here too, so at 1/60 s a frame and 600 s, an N well above 36000 ends in
// kTimeBound.
int SimGame::RunFrames(int n) {
    int run = 0;
    return RunUntil([&run, n] { return run++ >= n; }, "frames " + std::to_string(n));
}

// Uses the controller without a test; Idle calls it after making sure there is one.
bool SimGame::LevelEnded() const {
    switch (controller_->gameStatus()) {
        case GameState::PreFailed:
        case GameState::BombFailed:
        case GameState::GameOver:
        case GameState::Win:
            return true;
        default:
            return false;
    }
}

// Tells whether the player could act now, or nothing is left to wait for. The early answers come
// in order: open account requests keep the menu scenes busy, no level counts as idle, an ended
// level waits just for the match search, and a pause is idle. The remaining states outside play
// count as busy, and in play the board itself must be at rest.
bool SimGame::Idle() const {
    if (settings_.scene != "game" && !SimRequestPump::AccountsIdle()) return false;
    LevelManager* c = controller_.Get();
    if (!c) return true;
    if (LevelEnded()) return !c->findMatchesStarted;
    const GameState s = c->gameStatus();
    // In a pause the player acts on the pause panel.
    if (s == GameState::Pause) return true;
    if (s != GameState::Playing && s != GameState::Tutorial) return false;
    if (c->findMatchesStarted || c->DragBlocked() || c->StopFall()) return false;
    // A bomb boost's effect object (a scene root) explodes only when its animation ends.
    for (GameObject* root : Platform::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->activeInHierarchy() && root->GetComponent<Scripts::Level::BoostAnimation>())
            return false;
    // One item that is falling, about to fall or being destroyed keeps the whole board busy.
    if (FieldBoard* f = Field())
        for (Item* item : f->GetItems())
            if (item->falling || item->needFall || item->destroying) return false;
    return true;
}

// Runs exactly n frames with no condition and no time bound, for the short fixed steps inside an
// action.
void SimGame::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.RunFrame();
}

// --- Player actions ---------------------------------------------------------------------------

FieldBoard* SimGame::Field() const {
    return controller_ ? controller_->field() : nullptr;
}

// Null stands for no field, no square or no item, so callers need a single test.
Item* SimGame::ItemAt(int col, int row) const {
    FieldBoard* f = Field();
    auto* square = f ? f->GetSquare(col, row) : nullptr;
    return square ? square->Item() : nullptr;
}

// Falls back to the origin when there is no square, which looks like a real position. Swap and
// Touch therefore ask ItemAt first.
Vector3 SimGame::SquarePosition(int col, int row) const {
    FieldBoard* f = Field();
    auto* square = f ? f->GetSquare(col, row) : nullptr;
    return square ? square->transform()->position() : Vector3{};
}

// Runs no frame itself; the game sees the move when the caller next runs one.
void SimGame::MovePointerTo(Vector3 world) {
    const auto p = Platform::Camera::main()->WorldToScreenPoint(world);
    Platform::Input::InjectPointerMove({p.x, p.y});
}

// The pointer is moved to the spot before it goes down, and one frame lets the game take the press
// before anything else is injected.
void SimGame::PressAt(Vector3 world) {
    const auto p = Platform::Camera::main()->WorldToScreenPoint(world);
    Platform::Input::InjectPointerMove({p.x, p.y});
    Platform::Input::InjectPointerDown({p.x, p.y});
    Frames(1);
}

// Lets go wherever the pointer is now, so a drag ends at its last move.
void SimGame::Release() {
    const auto p = Platform::Input::mousePosition();
    Platform::Input::InjectPointerUp({p.x, p.y});
    Frames(1);
}

// Prints at most one answer for each swap: the first call settles it and later ones return at
// once. The accepting callback, the next swap and the end of a wait may all try to answer.
void SimGame::ReportSwapDecision(bool accepted) {
    if (swapDecided_) return;
    swapDecided_ = true;
    swapPending_ = false;
    lastSwapAccepted_ = accepted;
    LevelManager* c = controller_.Get();
    reporter_.Write("swap", Fields{{"accepted", accepted},
                                   {"moveID", c ? c->moveID : 0},
                                   {"limit", c && c->levelData ? c->levelData->limit : 0}});
}

// Plays the swap as a pointer drag and leaves the decision to the game. If either square has no
// item no press is made, and the swap later counts as refused like any other that nothing
// accepted.
int SimGame::Swap(int col1, int row1, int col2, int row2, bool untilIdle) {
    // A swap still undecided when the next begins was not taken.
    if (swapPending_) ReportSwapDecision(false);
    swapDecided_ = false;
    swapPending_ = true;
    if (ItemAt(col1, row1) && ItemAt(col2, row2)) {
        const Vector3 from = SquarePosition(col1, row1);
        const Vector3 to = SquarePosition(col2, row2);
        PressAt(from);
        // The midpoint is enough to show the direction: from x = 2 to x = 3 the pointer stops at
        // 2.5.
        MovePointerTo({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f, from.z});
        Frames(2);
        Release();
    }
    // The swap stays pending here. It is answered by the accepting callback, by the next swap or
    // by the next wait until idle.
    if (!untilIdle) return kOk;
    // Nothing accepted it by the time the board rests: it was refused (or never began).
    return RunUntilIdle();
}

// A square without an item gets no press, but the wait until idle still takes place.
int SimGame::Touch(int col, int row) {
    if (ItemAt(col, row)) {
        PressAt(SquarePosition(col, row));
        Release();
    }
    return RunUntilIdle();
}

int SimGame::Boost(const std::string& name) {
    ArmBoost(name);
    return RunUntilIdle();
}

// The name must be a known boost and a controller must exist: KnownBoost and Execute see to it for
// a script, ScriptStep for a replay. The step is recorded even if the conditions below keep the
// boost from being armed.
void SimGame::ArmBoost(const std::string& name) {
    Replay::Step step;
    step.kind = Replay::Kind::Boost;
    step.text = name;
    recorder_.Record(std::move(step));
    LevelManager* c = controller_.Get();
    const auto type = *Scripts::Level::BoostTypeNames.Parse(name);
    // As its button: a boost is armed only in play (or on the map) and while drag is free.
    const GameState s = c->gameStatus();
    if ((s == GameState::Playing || s == GameState::Map) && !c->DragBlocked()) {
        auto* icon =
            GameObject::Create("Boost" + name)->AddComponent<Scripts::Level::BoostIconBase>();
        // The type is set before the icon is handed over, so ActivatedBoost finds it in place.
        icon->type = type;
        boosts_.emplace_back(icon);
        c->ActivatedBoost(icon);
    }
}

int SimGame::Paint(int col, int row, ItemsTypes type, int colour) {
    Replay::Step step;
    step.kind = Replay::Kind::Paint;
    step.text = std::string(Scripts::Items::ItemsTypesNames.Name(type));
    // ScriptStep reads these back by index as column, row and colour, so the order here is part of
    // the replay format.
    step.numbers = {col, row, colour};
    recorder_.Record(std::move(step));
    FieldBoard* f = Field();
    auto* square = f ? f->GetSquare(col, row) : nullptr;
    // A missing or NONE square is left alone without an error.
    if (!square || square->IsNone()) return kOk;
    Item* item = square->Item();
    // An item already of that kind is kept and just recoloured; any other is replaced below.
    if (item && item->currentType == type) {
        item->SetColor(colour);
        return kOk;
    }
    // The new item takes the square first: an emptied enter square would start refilling.
    Item* made = square->GenItem(false, type, colour);
    // In play the generator leaves a square with resting items above to the refill; the
    // changer puts the item there itself.
    if (made && square->Item() != made) square->SetItem(made);
    // The old item goes only once a different one has been made, so a generator that returns null
    // leaves it where it is. It gets its destroy call before it returns to the pool.
    if (item && made && made != item) {
        item->OnDestroyItem(*item);
        Item::ReturnToPool(item->gameObject());
    }
    return kOk;
}

// --- Reports ----------------------------------------------------------------------------------

int SimGame::Dump() {
    LevelManager* c = controller_.Get();
    FieldBoard* f = Field();
    Fields cells = Fields::array();
    const int cols = f ? f->fieldData.maxCols : 0;
    const int rows = f ? f->fieldData.maxRows : 0;
    // Cells are listed row by row, so in a field 9 columns wide the cell at c = 2, r = 1 has index
    // 1 * 9 + 2 = 11.
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col) {
            auto* square = f->GetSquare(col, r);
            Fields cell{{"c", col}, {"r", r}};
            Fields layers = Fields::array();
            if (!square || square->IsNone()) {
                cell["square"] = "NONE";
            } else {
                cell["square"] = std::string(BlockKinds::Name(square->type));
                // A square can appear among its own layers; it is left out there, since its kind
                // is already in "square".
                for (const auto& layer : square->subSquares)
                    if (layer && layer.Get() != square)
                        layers.push_back(std::string(BlockKinds::Name(layer->type)));
            }
            cell["layers"] = layers;
            Item* item = square ? square->Item() : nullptr;
            if (item)
                cell["item"] = Fields{
                    {"type", std::string(Scripts::Items::ItemsTypesNames.Name(item->currentType))},
                    {"color", item->color}};
            else
                cell["item"] = nullptr;
            cells.push_back(std::move(cell));
        }
    // The field number is printed from 0 while currentSubLevel counts from 1.
    reporter_.Write("board", Fields{{"field", c ? c->currentSubLevel - 1 : 0},
                                    {"cols", cols},
                                    {"rows", rows},
                                    {"state", StateName(c->gameStatus())},
                                    {"score", LevelManager::Score},
                                    {"limit", c->levelData ? c->levelData->limit : 0},
                                    {"moveID", c->moveID},
                                    {"stars", c->stars},
                                    {"cells", cells}});
    return kOk;
}

// Runs the scanner on the board as it stands, without a frame. When it finds nothing, the event
// still appears, with a null tip and direction and no items.
int SimGame::Hint() {
    auto* ai = ai_.Get();
    const bool found = ai && ai->FindMove();
    // Gives [column, row], or null when the item is gone or sits on no square. Callers test for
    // that null, so such an item is left out of the list.
    auto at = [](const Item* item) -> Fields {
        const auto* square = item ? item->square.Get() : nullptr;
        if (!square) return nullptr;
        return Fields::array({square->col, square->row});
    };
    Fields items = Fields::array();
    if (found && ai->currentPreCombine)
        for (const auto& ref : *ai->currentPreCombine)
            if (Fields cell = at(ref.Get()); !cell.is_null()) items.push_back(cell);
    Fields tip = found ? at(ai->tipItem.Get()) : Fields(nullptr);
    Fields direction = nullptr;
    // A direction means something only beside a tip. Rounding turns its float parts into whole
    // steps, so 0.99 prints as 1.
    if (!tip.is_null())
        direction = Fields::array({static_cast<int>(std::lround(ai->vDirection.x)),
                                   static_cast<int>(std::lround(ai->vDirection.y))});
    reporter_.Write("hint", Fields{{"tipItem", tip}, {"direction", direction}, {"items", items}});
    return kOk;
}

void SimGame::End() {
    reporter_.Write("end", EndFields(controller_.Get()));
}

Fields SimGame::EndFields(LevelManager* c) {
    return EndFields(EndValues(c));
}

// Takes a plain snapshot, which can be kept and formatted without the controller. The values are
// listed in the order of the struct's members and must follow it. Without a controller the
// defaults come back.
LevelEndValues SimGame::EndValues(LevelManager* c) {
    if (!c) return {};
    auto* target = c->levelData ? c->levelData->GetTargetObject() : nullptr;
    return {true,
            c->gameStatus(),
            LevelManager::Score,
            c->stars,
            c->levelData ? c->levelData->limit : 0,
            c->moveID,
            target && target->IsTotalTargetReached()};
}

// Play compares this object with the end stored in a replay, so a key renamed or added here makes
// replays recorded before diverge.
Fields SimGame::EndFields(const LevelEndValues& v) {
    return Fields{{"state", v.level ? StateName(v.state) : std::string("None")},
                  {"score", v.score},
                  {"stars", v.stars},
                  {"limit", v.limit},
                  {"moveID", v.moveID},
                  {"target", v.target}};
}

// Recorded like a player's step, so that playback changes the key at the same point of the run.
int SimGame::SetPref(const std::string& key, int value) {
    Replay::Step step;
    step.kind = Replay::Kind::Prefs;
    step.text = key;
    step.numbers = {value};
    recorder_.Record(std::move(step));
    Platform::PlayerPrefs::SetInt(key, value);
    return kOk;
}

// --- Playback ---------------------------------------------------------------------------------

int SimGame::Play(const Replay& replay) {
    const Replay::Start& s = replay.start;
    // The recorded screen size is set before the scene is built, so layout and camera have it from
    // the start.
    engine_.SetRenderer(std::make_unique<Platform::NullRenderer>(s.width, s.height));
    BuildGame([this, &s] { ReplayPlayer::Restore(engine_, *clock_, s); });
    ReplayPlayer player(engine_, *clock_, replay,
                        [this](const Replay::Step& step) { return ScriptStep(step); });
    player.onStep = [this](const Replay::Step& step) { FollowGesture(step); };
    // After a dragged release the count is 1: the first call here returns early and lowers it to
    // 0, and the next one starts counting quiet frames. The release's own frame thus passes before
    // the board is judged.
    player.beforeFrame = [this] {
        WatchForRefusal();
        if (watchRefusal_ > 0) --watchRefusal_;
    };
    // Next does the work of playing, so the loop has no body.
    while (player.Next()) {
    }
    // No frame follows the last one to trigger the check, so it is made once more before the end
    // is reported.
    WatchForRefusal();
    End();
    auto diverged = [&](const std::string& why) {
        err_ << "replay: frame " << player.frame() << ": " << why << std::endl;
        return kDiverged;
    };
    // A step that could not be played is reported ahead of a differing end, which would merely
    // follow from it.
    if (!player.error().empty()) return diverged(player.error());
    if (EndFields(controller_.Get()) != replay.end)
        return diverged("the end differs from the recorded one, " + replay.end.dump());
    return kOk;
}

// The swap a played gesture makes is reported as `swap` reports it: a press begins it (one
// still undecided was not taken), a drag makes it a swap, and after the release's frame the
// board is watched until it rests.
void SimGame::FollowGesture(const Replay::Step& step) {
    switch (step.kind) {
        case Replay::Kind::Down:
            if (swapPending_) ReportSwapDecision(false);
            gestureMoved_ = false;
            watchRefusal_ = -1;
            break;
        case Replay::Kind::Move:
            // Just the first move of a gesture opens a swap. Without the test, a later move would
            // reopen one already accepted and it would be reported twice.
            if (!gestureMoved_) {
                swapDecided_ = false;
                swapPending_ = true;
            }
            gestureMoved_ = true;
            break;
        case Replay::Kind::Up:
            // A press and release without a move is a tap and leaves the watch off.
            if (gestureMoved_) watchRefusal_ = 1;
            idleFrames_ = 0;
            break;
        default:
            break;
    }
}

// Carries out one recorded step that is not pointer input; an empty result means it went well, any
// other text is the reason it did not. It runs no frames, since the replay decides how many pass
// between steps, and so it calls the helpers and not the commands that wait until idle.
std::string SimGame::ScriptStep(const Replay::Step& step) {
    using Kind = Replay::Kind;
    switch (step.kind) {
        case Kind::Button: {
            GameObject* target = ScenePath::Find(step.text);
            auto* button = target ? target->GetComponent<Platform::Selectable>() : nullptr;
            auto* level = target ? target->GetComponent<Scripts::MapScripts::MapLevel>() : nullptr;
            // An advertisement's card asked for before the run began (by the button that opened
            // the level) is not shown again when the run plays back; closing it changed nothing.
            if (!button && !level && step.text.rfind("CanvasAds/", 0) == 0) return {};
            if (!button && !level) return "no button at \"" + step.text + "\"";
            ClickOn(step.text, button, level);
            return {};
        }
        case Kind::Boost: {
            const auto type = Scripts::Level::BoostTypeNames.Parse(step.text);
            // These tests stand in for the script's own checks: ArmBoost needs a valid name and a
            // controller.
            if (!type || *type == Scripts::Level::BoostType::None || !controller_)
                return "no boost \"" + step.text + "\" to arm";
            ArmBoost(step.text);
            return {};
        }
        case Kind::Paint: {
            const auto type = Scripts::Items::ItemsTypesNames.Parse(step.text);
            if (!type) return "unknown item type \"" + step.text + "\"";
            // The status can be ignored, as Paint returns kOk on each of its paths.
            Paint(step.numbers[0], step.numbers[1], *type, step.numbers[2]);
            return {};
        }
        case Kind::Prefs:
            SetPref(step.text, step.numbers[0]);
            return {};
        case Kind::Popup:
            return OpenMenu(step.text) ? std::string{} : "no popup \"" + step.text + "\"";
        default:
            return "not a script's step";
    }
}

// Playback's counterpart to the end of RunUntilIdle, called once a frame instead of running frames
// itself. watchRefusal_ is -1 when off, above 0 while counting down and 0 while watching. After
// six quiet frames in a row the watch is switched off, and a swap still pending is reported as
// refused.
void SimGame::WatchForRefusal() {
    if (watchRefusal_ != 0) return;
    idleFrames_ = Idle() ? idleFrames_ + 1 : 0;
    if (idleFrames_ <= kQuietFrames) return;
    watchRefusal_ = -1;
    if (swapPending_) ReportSwapDecision(false);
}

}  // namespace Toffola::App
