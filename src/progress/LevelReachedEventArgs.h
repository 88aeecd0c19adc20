/*
 * Carries one level number to listeners of the map's events.
 */
#pragma once

#include <cstdint>

namespace Toffola::Scripts::MapScripts {

struct LevelReachedEventArgs {
    std::int32_t Number = 0;
};

}  // namespace Toffola::Scripts::MapScripts
