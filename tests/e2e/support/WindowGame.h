#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SimRequestPump.h"
#include "platform/core/Engine.h"
#include "platform/core/Vector2.h"
#include "scenes/GameArt.h"
#include "tests/platform/support/OwnDisplay.h"
#include "tests/scenes/support/SdlEvents.h"

namespace Toffola::Platform {
class GameObject;
class SdlRenderer;
}  // namespace Toffola::Platform

namespace Toffola::Testing {

// One start of the game in its real window (on the display, Xvfb in the test run) at the
// sign-in screen against the backend at `url`, the device's saved data in `dataDir`. A player
// drives it with SDL's own mouse and key events at the on-screen places of what it shows, on
// the virtual clock (a fixed step a frame); requests get the real time they need.
class WindowGame {
  public:
    WindowGame(const std::string& url, const std::filesystem::path& dataDir);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // The window opened on the display and the sign-in scene came up; else why not.
    const std::string& failure() const { return failure_; }

    // Runs frames until `done` holds; false after `seconds` of game time.
    bool Until(const std::function<bool()>& done, double seconds = 60);
    // Until `path` (as the simulator names objects) shows, then half a second for it to settle
    // as a person waits for a panel to come in.
    bool WaitFor(const std::string& path, double seconds = 60);
    // A click of the mouse at the centre of the UI control or map level at `path` (shown).
    bool Click(const std::string& path);
    // Clicks into the text input at `path` and types `text` on the keyboard.
    bool Type(const std::string& path, const std::string& text);
    // Plays the level on screen to its end: the built-in player chooses each swap, the mouse
    // drags it. False (with why in failure()) when it gets stuck.
    bool PlayLevel();
    // Closes the window as a player does (its close button); true when the game quit.
    bool Close();
    // Writes what the window shows.
    bool Shoot(const std::string& path);

    Platform::Engine& engine() { return engine_; }

  private:
    Platform::Vector2 ScreenPointOf(Platform::GameObject& target) const;
    bool Fail(const std::string& why);

    OwnDisplay display_;
    // The painted art outlives the objects that show it.
    std::optional<Scenes::GameArt> art_;
    Platform::Engine engine_;
    App::SimRequestPump requests_;
    Platform::SdlRenderer* renderer_ = nullptr;
    std::optional<SdlEvents> player_;
    std::string failure_;
    bool console_ = true;
};

}  // namespace Toffola::Testing
