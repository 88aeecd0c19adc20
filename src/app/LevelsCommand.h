#pragma once

#include <string>

#include "app/AppOptions.h"

namespace CLI {
class App;
}

namespace Toffola::App {

// `toffola levels check [DIR]`: validates level records (DIR defaults to the shipped levels).
// `toffola levels stats [--games N] [--level N] [--jobs N]`: plays shipped levels with the bot
// and prints a line of figures per level.
class LevelsCommand {
  public:
    // Adds the `levels` subcommand with its own subcommands to `app`.
    void AddTo(CLI::App& app);
    bool Chosen() const;
    // Exit status of check: 0 when every record is sound, 1 when any problem was printed. Of
    // stats: 0, 2 for a level that cannot be loaded (one line on standard error).
    int Run();

  private:
    int Check();
    int Stats();

    CLI::App* levels_ = nullptr;
    CLI::App* check_ = nullptr;
    CLI::App* stats_ = nullptr;
    CommonOptions common_;
    CommonOptions statsCommon_;
    std::string dir_;
    int games_ = 10;
    int level_ = 0;  // 0: every shipped level
    int jobs_ = 0;   // 0: one per processor
};

}  // namespace Toffola::App
