#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <limits>
#include <sstream>

#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"

namespace Toffola::App {

void CommonOptions::AddTo(CLI::App& app) {
    app.add_option("--data-dir", dataDir, "Directory of the player's saved data");
    app.add_option("--resources", resources, "Directory holding the game's resources");
}

void CommonOptions::Apply() const {
    if (!dataDir.empty()) Platform::PlayerPrefs::SetDataDirectory(dataDir);
    if (!resources.empty()) Platform::Resources::SetRoot(resources);
}

void AppOptions::AddTo(CLI::App& app) {
    common.AddTo(app);
    auto* byNumber = app.add_option("--level", level, "Level to play")
                         ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    app.add_option("--level-file", levelFile, "Level record to play")
        ->check(CLI::ExistingFile)
        ->excludes(byNumber);
    app.add_flag("--headless", headless, "Run without a window, on the real clock");
    app.add_option("--max-seconds", maxSeconds, "Stop after this many seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--server", server, "Base URL of the backend");
    app.add_option("--screenshot", screenshot, "Write a PNG of the window and exit");
    app.add_option("--after", after, "Seconds of play before the screenshot")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--size", "Window size in pixels, WxH (default: fitted to the display)")
        ->each([this](const std::string& text) {
            char x = 0;
            std::istringstream in(text);
            if (!(in >> width >> x >> height) || x != 'x' || !in.eof() || width < 1 || height < 1 ||
                width > 16384 || height > 16384)
                throw CLI::ValidationError("--size", "must be WIDTHxHEIGHT, e.g. 720x1280");
        });
    app.add_option("--frame-dt", frameDt,
                   "Seconds of game time per frame on a virtual clock (default: the real clock)")
        ->check(CLI::Range(0.001, 1.0));
    app.add_flag("--autoplay", autoplay, "The built-in player makes the moves");
}

}  // namespace Toffola::App
