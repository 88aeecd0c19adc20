#pragma once

#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "app/SimGame.h"

namespace CLI {
class App;
}

namespace Toffola::App {

// `toffola sim`: plays one level headless on a virtual clock (or, with --scene main --server URL,
// the whole game from the sign-in screen against that backend), driven by a script, printing
// one JSON line per event. Exit status 0 when the script ran, 2 for bad input (arguments, a script
// line, a level that cannot be loaded, a replay refused), 3 when a wait ran into --max-seconds, 4
// when a replay did not play as it was recorded.
class SimCommand {
  public:
    CommonOptions common;
    int level = 1;
    std::string levelFile;
    std::string scene = "game";
    std::string server;
    int seed = 1;
    std::string script;  // path, or "-" for standard input; none: an empty script
    double frameDt = 1.0 / 60.0;
    double maxSeconds = 600.0;
    std::string replay;     // a replay to play instead of a script
    std::string replayOut;  // where the last level run's replay is written at the end

    void AddTo(CLI::App& app);
    bool Chosen() const;
    int Run(std::istream& in, std::ostream& out, std::ostream& err);

  private:
    int Simulate(std::istream& in, std::ostream& out, std::ostream& err);
    int Play(const SimGame::Settings& settings, const SimScript* script, const Replay* replay,
             std::ostream& out, std::ostream& err, bool keepData) const;
    // The replay file read and checked against this game and its level; none with the reason
    // written to `err` in one line.
    std::optional<Replay> ReadReplay(std::ostream& err) const;

    CLI::App* sim_ = nullptr;
};

}  // namespace Toffola::App
