#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "tests/scenes/support/ScreenTempDir.h"

namespace Toffola::Testing {

// A test of the game scene on the shipped resources, with a fresh data folder and the console
// quiet.
template <class Base = testing::Test>
class ShippedSceneTest : public Base {
  protected:
    void SetUp() override {
        Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
        Platform::PlayerPrefs::SetDataDirectory(data_.File(""));
        console_ = Platform::Log::consoleOutput();
        Platform::Log::SetConsoleOutput(false);
    }
    void TearDown() override {
        Platform::Log::SetConsoleOutput(console_);
        Platform::PlayerPrefs::SetDataDirectory({});
    }

    ScreenTempDir data_;

  private:
    bool console_ = true;
};

}  // namespace Toffola::Testing
