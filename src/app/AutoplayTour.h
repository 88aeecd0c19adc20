#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace Toffola::App {

class SimGame;

// `toffola --headless --autoplay` without a level: the built-in player tours the game with no
// window, on the virtual clock, as a new player would. It signs in with the remembered account
// or signs up a new one (following the verification link of the server's mail, read from the
// server's outbox folder when told where it is), goes to the map, and plays the frontier level
// opened from the map, `levels` times, printing one line per level.
class AutoplayTour {
  public:
    struct Settings {
        std::string server;            // the backend's base URL
        std::filesystem::path outbox;  // the server's outbox folder; empty: none
        int levels = 3;
        double frameDt = 1.0 / 60.0;
        double maxSeconds = 300;  // game seconds any one step may take
    };

    // Exit statuses: 0 when every level was played, 1 when the tour could not go on (why on
    // `err`), 3 when a step ran out of time.
    static int Run(const Settings& settings, std::ostream& out, std::ostream& err);

    // The verification link in a mail that holds `account` (its address, or the name it
    // greets), if it points at `server`: the link comes from a file and is opened only when it
    // goes to the backend the game speaks to.
    static std::optional<std::string> VerificationLink(const std::string& mail,
                                                       const std::string& account,
                                                       const std::string& server);
};

}  // namespace Toffola::App
