#pragma once

#include <string>

#include "app/AppOptions.h"

namespace CLI {
class App;
}

namespace Toffola::Editor {

// `toffola edit [N | --file PATH] [--width W --height H] [--frame-dt S] [--bot]
//  [--games N] [--jobs N] [--screenshot PATH [--after S]]`: the level editor in the game's
// window, on the shipped level N (its file in the resources), on the record at PATH, or on a
// new level after the last. `--bot-game SEED` is the one game of the bot a background run
// starts: it plays the record at --file headless and prints its result line.
class EditCommand {
  public:
    void AddTo(CLI::App& app);
    bool Chosen() const;
    int Run();

  private:
    int PlayOneGame();
    int RunEditor();

    CLI::App* edit_ = nullptr;
    App::CommonOptions common_;
    int level_ = 0;
    std::string file_;
    int width_ = 1280;
    int height_ = 800;
    double frameDt_ = 0;
    bool bot_ = false;
    int games_ = 30;
    int jobs_ = 6;
    std::string screenshot_;
    double after_ = 1.0;
    int botGame_ = 0;
};

}  // namespace Toffola::Editor
