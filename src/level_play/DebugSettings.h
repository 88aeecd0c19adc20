#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/KeyCode.h"

namespace Toffola::Scripts::System {

// The debug settings record "Settings/DebugSettings": log switches, the AI flag, time scales and
// the level controller's hot keys. A missing record or key keeps the defaults below.
struct DebugSettings {
    bool BonusCombinesShowLog = false;
    bool DestroyLog = false;
    bool FallingLog = false;
    bool AI = false;
    bool ShowLogImmediately = false;
    bool enableHotkeys = false;
    float TimeScaleUI = 1.0f;
    float TimeScaleItems = 1.0f;
    Platform::KeyCode Win = Platform::KeyCode::W;
    Platform::KeyCode Lose = Platform::KeyCode::L;
    Platform::KeyCode Restart = Platform::KeyCode::R;
    Platform::KeyCode SubSwitch = Platform::KeyCode::S;
    Platform::KeyCode Back = Platform::KeyCode::B;
    Platform::KeyCode Regen = Platform::KeyCode::G;
    std::string TestLanguage;

    static constexpr const char* kResourcePath = "Settings/DebugSettings";

    // Reads the record; a missing or malformed one logs a warning and gives the defaults. Keys of
    // the wrong type or unknown key names are logged and keep their default.
    static DebugSettings Load();
    static DebugSettings FromJson(const nlohmann::json& record);
};

}  // namespace Toffola::Scripts::System
