#include "app/LevelsCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "board/LevelChecker.h"
#include "platform/Resources.h"

namespace Toffola::App {

void LevelsCommand::AddTo(CLI::App& app) {
    levels_ = app.add_subcommand("levels", "Level tools");
    levels_->require_subcommand(1);
    check_ = levels_->add_subcommand("check", "Validate every level record in DIR");
    common_.AddTo(*check_);
    check_->add_option("dir", dir_, "Folder of level records (default: the shipped levels)");
}

bool LevelsCommand::Chosen() const {
    return levels_ != nullptr && levels_->parsed();
}

int LevelsCommand::Run() {
    common_.Apply();
    std::string dir = dir_;
    if (dir.empty()) {
        const auto root = Platform::Resources::Root();
        if (root.empty()) {
            std::cerr << "no Resources folder found; pass DIR or --resources\n";
            return 1;
        }
        dir = (root / "Levels").string();
    }
    return Scripts::Level::RunLevelsCheck(dir, std::cout);
}

}  // namespace Toffola::App
