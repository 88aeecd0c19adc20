/*
 * Plays the game inside the test process, in a real window: it opens the main scene on its own
 * engine and turns a test's calls into mouse and key events at the points where objects show.
 * Frames run during these calls, through the engine, so the game stands still between them. A step
 * that fails stores its reason with Fail and returns false. The constructor has no result, so
 * check that failure() is empty before driving the game. The log setting, the saved preferences
 * and the current level are shared by the process.
 */
#include "tests/e2e/support/WindowGame.h"

#include <SDL.h>

#include <cstdlib>

#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "app/Bot.h"
#include "app/ScenePath.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneCatalog.h"

namespace Toffola::Testing {

using Platform::GameObject;
using Platform::Vector2;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Game seconds a shown panel gets to come in before it is clicked.
constexpr double kSettle = 0.5;
// Game seconds without an accepted swap after which the level is given up.
constexpr double kStuckSeconds = 30;
// Game seconds a cascade or the win sequence (the moves left going off as bonuses) may take.
constexpr double kSequenceSeconds = 180;

// Lost levels count as ended as well as won ones, so a true from PlayLevel does not mean a win.
bool Ended(GameState s) {
    return s == GameState::Win || s == GameState::GameOver || s == GameState::PreFailed ||
           s == GameState::BombFailed;
}

// The level waits for a touch: nothing falls, matches or is being destroyed.
bool Resting(const LevelManager& c) {
    const GameState s = c.gameStatus();
    if (s != GameState::Playing && s != GameState::Tutorial) return false;
    // These conditions and the item checks below must hold in the same frame, because PlayLevel
    // lets the bot choose from the board right afterwards.
    if (c.findMatchesStarted || c.DragBlocked() || c.StopFall()) return false;
    if (auto* field = c.field())
        for (const auto* item : field->GetItems())
            if (item->falling || item->needFall || item->destroying) return false;
    return true;
}

// What keeps the level from resting.
std::string Describe() {
    // Checks the same things as Resting, so a condition added there belongs here too. There may be
    // no level at all when the wait runs out.
    const LevelManager* c = LevelManager::THIS;
    if (!c) return "no level";
    std::string text = "state " + std::string(Scripts::Level::GameStateNames.Name(c->gameStatus()));
    if (c->findMatchesStarted) text += ", matching";
    if (c->DragBlocked()) text += ", drag blocked";
    if (c->StopFall()) text += ", fall stopped";
    // An item counts once however many of the flags it has: one both falling and needing to fall
    // adds 1, not 2.
    int moving = 0;
    if (auto* field = c->field())
        for (const auto* item : field->GetItems())
            moving += item->falling || item->needFall || item->destroying;
    return text + ", " + std::to_string(moving) + " items moving";
}

}  // namespace

WindowGame::WindowGame(const std::string& url, const std::filesystem::path& dataDir) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        Fail("no DISPLAY: the window needs a display (Xvfb in the test run)");
        return;
    }
    // Remembered for the destructor, since the setting outlives this object.
    console_ = Platform::Log::consoleOutput();
    Platform::Log::SetConsoleOutput(false);
    // The order matters: the folder first, then Reload to read from it, then UseServer, so that
    // the test's address is the one that stays.
    Platform::PlayerPrefs::SetDataDirectory(dataDir);
    // The device's settings as a fresh start reads them, pointed at the test's backend.
    Accounts::kt_PortalisDataBase::Reload();
    Accounts::kt_PortalisDataBase::UseServer(url);
    // Attached before the scene opens, so its first requests are already given real time.
    requests_.AttachTo(engine_);
    Platform::WindowRunner::Options options;
    options.sound = false;
    options.window.width = kWidth;
    options.window.height = kHeight;
    if (!Platform::WindowRunner::Attach(engine_, options)) {
        Fail("no window could be opened");
        return;
    }
    // A window can attach and yet be offscreen; treating that as a failure keeps a test from
    // passing without a display.
    renderer_ = dynamic_cast<Platform::SdlRenderer*>(&engine_.renderer());
    if (!renderer_ || renderer_->window().offscreen()) {
        Fail("the window did not open on the display");
        return;
    }
    // Filled once the renderer is known. After one of the failures above it is empty, and Click
    // and Type must not be called.
    player_.emplace(engine_, *renderer_);
    // art_ is declared ahead of engine_, and members are destroyed in reverse order, so the engine
    // goes first.
    art_.emplace();
    Scenes::SceneCatalog::OpenMain({&*art_, nullptr, true});
    if (!Until([] { return Accounts::kt_Portalis::Instance != nullptr; }, 10))
        Fail("the sign-in scene did not open");
}

WindowGame::~WindowGame() {
    // Quit comes before Flush so that values saved while quitting are written too, for a later
    // start on the same folder.
    engine_.Quit();
    Platform::PlayerPrefs::Flush();
    Platform::Log::SetConsoleOutput(console_);
}

bool WindowGame::Fail(const std::string& why) {
    // The false lets callers write `return ok || Fail(...)`; a later reason replaces an earlier
    // one.
    failure_ = why;
    return false;
}

bool WindowGame::Until(const std::function<bool()>& done, double seconds) {
    // Running out of time records no reason here; callers that need one call Fail themselves.
    return engine_.RunUntil(done, seconds);
}

bool WindowGame::WaitFor(const std::string& path, double seconds) {
    if (!Until([&path] { return App::ScenePath::Find(path) != nullptr; }, seconds))
        return Fail("\"" + path + "\" did not show");
    engine_.RunFor(kSettle);
    // Looked up again because the object may have gone during the half second of settling.
    return App::ScenePath::Find(path) != nullptr || Fail("\"" + path + "\" went away");
}

Vector2 WindowGame::ScreenPointOf(GameObject& target) const {
    if (auto* rect = target.GetComponent<Platform::RectTransform>()) return rect->screenCenter();
    // A world object (a level button of the map) where the camera shows it.
    const auto p = Platform::Camera::main()->WorldToScreenPoint(target.transform()->position());
    return {p.x, p.y};
}

bool WindowGame::Click(const std::string& path) {
    // Looks once and does not wait, so use WaitFor first for something still to come. True means
    // the click was sent, not that anything reacted to it.
    GameObject* target = App::ScenePath::Find(path);
    if (!target) return Fail("nothing to click at \"" + path + "\"");
    player_->Click(ScreenPointOf(*target));
    return true;
}

bool WindowGame::Type(const std::string& path, const std::string& text) {
    // The click gives the input the focus, without which the keys would not reach it.
    if (!Click(path)) return false;
    player_->Type(text.c_str());
    return true;
}

bool WindowGame::PlayLevel() {
    App::Bot bot;
    // Counts from the last swap taken, not the last one tried: if that was at 100 s, the level is
    // given up at the first rest after 130 s.
    double stuckSince = engine_.time().time;
    for (;;) {
        if (!Until(
                [] {
                    const LevelManager* c = LevelManager::THIS;
                    return c && (Ended(c->gameStatus()) || Resting(*c));
                },
                kSequenceSeconds))
            return Fail("the level neither rested nor ended: " + Describe());
        // Fetched anew each round; the wait has just succeeded, so there is a level.
        LevelManager& c = *LevelManager::THIS;
        if (Ended(c.gameStatus())) return true;
        if (engine_.time().time - stuckSince > kStuckSeconds)
            return Fail("no swap was taken for " + std::to_string(kStuckSeconds) + " s");
        const auto move = bot.NextMove();
        if (!move) {
            engine_.RunFor(kSettle);  // a board with no move is reshuffled
            continue;
        }
        // Pressed on the first square and dragged half way to the second, as a player swipes.
        auto at = [&c](int col, int row) {
            const auto p = Platform::Camera::main()->WorldToScreenPoint(
                c.field()->GetSquare(col, row)->transform()->position());
            return Vector2{p.x, p.y};
        };
        const Vector2 from = at(move->col1, move->row1);
        const Vector2 to = at(move->col2, move->row2);
        // Taken before the drag, as a higher moveID afterwards is the sign that the swap was
        // accepted.
        const int moves = c.moveID;
        // For squares at x 100 and 160 the drag ends at 130.
        player_->Drag(from, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        // The swap animation runs before the move is taken or the items swap back.
        engine_.RunFor(kSettle);
        // The result is not used, as the checks below decide. The address is compared first so
        // that `c` is not read once its level is gone.
        Until(
            [&c, moves] {
                return LevelManager::THIS != &c || c.moveID > moves || Ended(c.gameStatus()) ||
                       Resting(c);
            },
            kStuckSeconds);
        if (LevelManager::THIS != &c) return Fail("the level's scene went away");
        // An accepted swap restarts the stuck clock; a refused one leaves it running and is
        // reported to the bot.
        if (c.moveID > moves)
            stuckSince = engine_.time().time;
        else
            bot.Refuse(*move);
    }
}

bool WindowGame::Close() {
    // SDL queues this same event when the last window is closed; the one frame below lets the game
    // take it from the queue.
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    engine_.RunFrame();
    return engine_.quitRequested() || Fail("the game did not quit when its window was closed");
}

bool WindowGame::Shoot(const std::string& path) {
    return Platform::Screenshot::Write(engine_, path) || Fail("no screenshot at " + path);
}

}  // namespace Toffola::Testing
