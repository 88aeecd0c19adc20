#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/ScratchDataDir.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {

// A test of the game on the shipped resources, with a scratch data folder and the console
// quiet (the simulator's log goes to its own output).
class ShippedGameTest : public testing::Test {
  protected:
    void SetUp() override {
        Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
        Scripts::TargetScripts::TargetRegistry::Register();
        console_ = Platform::Log::consoleOutput();
        Platform::Log::SetConsoleOutput(false);
        scratch_.emplace();
    }
    void TearDown() override {
        scratch_.reset();
        Platform::Log::SetConsoleOutput(console_);
    }

  private:
    bool console_ = true;
    std::optional<App::ScratchDataDir> scratch_;
};

}  // namespace Toffola::Tests
