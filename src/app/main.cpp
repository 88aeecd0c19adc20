#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "platform/Engine.h"
#include "platform/RealClock.h"

namespace {

// Set by SIGINT/SIGTERM; a signal handler can reach nothing else.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    Toffola::App::AppOptions options;
    CLI::App app{"Toffola: a match-3 puzzle game"};
    options.AddTo(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!options.headless)
        std::cout << "The window is not built yet; running headless." << std::endl;

    Toffola::Platform::Engine engine(std::make_unique<Toffola::Platform::RealClock>());
    engine.Run([] { return stopRequested == 0; }, options.maxSeconds);
    engine.Quit();
    return 0;
}
