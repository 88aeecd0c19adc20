#pragma once

#include <string>

#include "app/AppOptions.h"

namespace CLI {
class App;
}

namespace Toffola::App {

// `toffola levels check [DIR]`: validates level records (DIR defaults to the shipped levels).
class LevelsCommand {
  public:
    // Adds the `levels` subcommand with its own subcommands to `app`.
    void AddTo(CLI::App& app);
    bool Chosen() const;
    // Exit status: 0 when every record is sound, 1 when any problem was printed.
    int Run();

  private:
    CLI::App* levels_ = nullptr;
    CLI::App* check_ = nullptr;
    CommonOptions common_;
    std::string dir_;
};

}  // namespace Toffola::App
