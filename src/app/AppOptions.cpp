#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace Toffola::App {

void AppOptions::AddTo(CLI::App& app) {
    app.add_flag("--headless", headless, "Run without a window, on the real clock");
    app.add_option("--max-seconds", maxSeconds, "Stop after this many seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir, "Directory of the player's saved data");
    app.add_option("--resources", resources, "Directory holding Resources/");
}

}  // namespace Toffola::App
