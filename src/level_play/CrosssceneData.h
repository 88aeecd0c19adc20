#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Toffola::Scripts::Level {

// The few values that survive a reload of the "game" scene; nothing else of a level run does.
struct CrosssceneData {
    // Set when the complete menu closes, cleared when a level popup opens.
    static inline bool openNextLevel = false;
    // A level was just won; the map walks the character to the next one.
    static inline bool win = false;
    // Levels started since the process began; only grows. Drives the rate prompt.
    static inline std::int32_t passLevelCounter = 0;
    // Number of the last level (set by the wallet).
    static inline std::int32_t totalLevels = 0;
    // The chosen display language, or none.
    static inline std::optional<std::string> selectedLanguage;
};

}  // namespace Toffola::Scripts::Level
