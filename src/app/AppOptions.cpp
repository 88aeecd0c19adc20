#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <limits>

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
    app.add_option("--level", level, "Level to play")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    app.add_flag("--headless", headless, "Run without a window, on the real clock");
    app.add_option("--max-seconds", maxSeconds, "Stop after this many seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--server", server, "Base URL of the backend");
    app.add_option("--screenshot", screenshot, "Write a PNG of the window and exit");
    app.add_option("--after", after, "Seconds of play before the screenshot")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--script", script, "UI commands to play first (click, type, wait-for, wait)");
    app.add_option("--width", width, "Window width")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Window height")->check(CLI::Range(64, 8192));
}

}  // namespace Toffola::App
