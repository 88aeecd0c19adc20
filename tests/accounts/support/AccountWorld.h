#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SimRequestPump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "protocol/UserRecordLine.h"
#include "tests/server/support/ServerProcess.h"

namespace Toffola::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A real toffola-server for a group of tests: its own data folder and outbox, a free loopback
// port, and any staff accounts asked for made before it starts. Accounts are made through its
// own sign-up script (active at once, no mail).
class BackendServer {
  public:
    struct Staff {
        std::string name, role, password;
    };
    explicit BackendServer(const std::vector<Staff>& staff = {},
                           const std::vector<std::string>& extraArgs = {});
    bool Started() const { return process_ && process_->Started(); }
    // The base URL ("http://127.0.0.1:PORT/").
    std::string Url() const;
    const std::filesystem::path& outbox() const { return outbox_; }

    std::string Post(const std::string& script,
                     const std::map<std::string, std::string>& fields) const;
    // Makes an active account "name" with nick "name nick"; true on "success".
    bool SignUp(const std::string& name, const std::string& password,
                const std::string& nick = {}) const;
    std::optional<Protocol::UserRecordLine> SignIn(const std::string& name,
                                                   const std::string& password) const;
    // Stores the coins of an account through its own session.
    bool StoreCoins(const Protocol::UserRecordLine& who, int coins) const;
    // The mails in the outbox, oldest first.
    std::vector<std::string> Mails() const;

    static std::string Sign(const std::string& subject);

  private:
    TempFolder folder_;
    std::filesystem::path outbox_;
    std::unique_ptr<Server::Testing::ServerProcess> process_;
};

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
    bool Click(const std::string& path);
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
