/*
 * Declares the command line and puts the shared options into effect. AddTo binds each option to a
 * field of the struct, so the fields hold the user's values only after the CLI library has parsed
 * the arguments; Apply must therefore come after parsing. Missing resources end Apply at once,
 * while bad records are gathered and reported together.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <limits>

#include "board/BlockKinds.h"
#include "board/ItemTemplates.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "scenes/GameArt.h"

namespace Toffola::App {

void CommonOptions::AddTo(CLI::App& app) {
    app.add_option("--data-dir", dataDir, "Directory of the player's saved data");
    app.add_option("--resources", resources, "Directory holding the game's resources");
}

bool CommonOptions::Apply(std::ostream& err) const {
    // An option left empty keeps the folder the store or lookup would use by itself.
    if (!dataDir.empty()) Platform::PlayerPrefs::SetDataDirectory(dataDir);
    if (!resources.empty()) Platform::Resources::SetRoot(resources);
    // Without its resources the game would open an empty window; say where they were looked for.
    std::error_code ec;
    // With the error code, a path that cannot be examined gives false instead of throwing, and so
    // ends in the message below.
    if (!std::filesystem::is_directory(Platform::Resources::Root() / "Levels", ec)) {
        err << "the game's resources were not found; looked for a Resources folder with Levels/ "
               "in:";
        for (const auto& folder : Platform::Resources::SearchedFolders())
            err << "\n  " << folder.string();
        err << "\npass --resources DIR to name it" << std::endl;
        return false;
    }
    // Comes after SetRoot so that the chosen resources folder is the one read. Kinds with no
    // layers are not checked for an art pattern.
    auto problems = Scripts::Blocks::BlockKinds::Load();
    // The painter is asked here so that a pattern it lacks stops a headless run too.
    for (const Scripts::Blocks::BlockKind* kind : Scripts::Blocks::BlockKinds::All())
        if (kind->layers > 0 && !Scenes::GameArt::HasPattern(kind->art.pattern))
            problems.push_back(kind->file + ": unknown art pattern \"" + kind->art.pattern + "\"");
    for (auto& problem : Scripts::Items::ItemTemplates::CheckRecords())
        problems.push_back(std::move(problem));
    for (const auto& problem : problems)
        err << problem << '\n';
    err.flush();
    return problems.empty();
}

void AppOptions::AddTo(CLI::App& app) {
    common.AddTo(app);
    // Kept in a variable because --level-file and --replay exclude it. The range starts at 1, so
    // the default 0 can only mean that no level was given.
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
    app.add_option("--script", script, "UI commands to play first (click, type, wait-for, wait)");
    auto* wide = app.add_option("--width", width, "Window width (default: fitted to the display)")
                     ->check(CLI::Range(64, 8192));
    auto* high = app.add_option("--height", height, "Window height")->check(CLI::Range(64, 8192));
    // Each size needs the other, so one given alone is a parse error and the two fields are either
    // both 0 or both set.
    wide->needs(high);
    high->needs(wide);
    // The default 0 lies outside the range and so stands for the real clock; 0.02 gives 50 frames
    // per second of game time.
    app.add_option("--frame-dt", frameDt,
                   "Seconds of game time per frame on a virtual clock (default: the real clock)")
        ->check(CLI::Range(0.001, 1.0));
    auto* bot = app.add_flag("--autoplay", autoplay, "The built-in player makes the moves");
    app.add_option("--levels", levels,
                   "With --headless --autoplay and no level: levels the tour plays")
        ->check(CLI::Range(1, 10000))
        ->needs(bot);
    app.add_option("--outbox", outbox,
                   "The server's outbox folder, where the tour finds its verification mail")
        ->needs(bot);
    auto* shown = app.add_option("--replay", replay, "Show a replay (Space pauses, Right steps)")
                      ->check(CLI::ExistingFile)
                      ->excludes(byNumber);
    // Frame 0 can be asked for, which is why the field's default is -1, a value this check refuses
    // on the command line.
    app.add_option("--pause-at", pauseAt, "Pause the replay at this frame")
        ->check(CLI::NonNegativeNumber)
        ->needs(shown);
    app.add_option("--replay-out", replayOut, "Write the last level run's replay at the end");
}

}  // namespace Toffola::App
