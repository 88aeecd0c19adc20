#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/SimRequestPump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "tests/accounts/support/BackendServer.h"

namespace Toffola::Testing {

// The game client headless on a virtual clock, pointed at a backend: a scratch data folder,
// the shipped resources, the settings record's host path set. Frames let real time pass for
// the requests in flight (as the simulator does), so loopback replies come in one frame.
class AccountWorld {
  public:
    explicit AccountWorld(const std::string& serverUrl);
    ~AccountWorld();

    // Builds the sign-in scene and runs until its start-up checks are done.
    void OpenSignIn(bool connectionProbe = false);
    // Runs frames until `pred` holds, at most `seconds` of game time; returns whether it holds.
    bool RunUntil(const std::function<bool()>& pred, double seconds = 30);
    void RunFor(double seconds);
    void Frames(int n);
    // The first active object at the end of `path` (names joined by "/").
    static Platform::GameObject* Find(const std::string& path);
    // A player's actions on the objects at a path: false when there is none.
    bool Type(const std::string& path, const std::string& text);
    // Clicks and then (unless `settle` is off) runs until the screen is at rest again.
    bool Click(const std::string& path, bool settle = true);
    std::string Text(const std::string& path);
    bool Active(const std::string& path) { return Find(path) != nullptr; }
    // Runs until no request but the background ones is in flight and the screen is at rest.
    bool Settle(double seconds = 30);

    Platform::Engine& engine() { return engine_; }
    Platform::LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    // Pumping waits for replies (as the simulator does) or not (as the window does).
    bool waitForReplies = true;

  private:
    void Pump();
    TempFolder data_;
    App::SimRequestPump pump_;
    Platform::Engine engine_;
    Platform::LogCapture log_;
};

}  // namespace Toffola::Testing
