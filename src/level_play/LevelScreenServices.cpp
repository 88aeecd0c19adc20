/*
 * Reads the default boost count from PlayerPrefs on every call, so no copy is kept here.
 */
#include "level_play/LevelScreenServices.h"

#include <string>

#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::Level {

int LevelScreenServices::BoostCount(BoostType type) {
    return Platform::PlayerPrefs::GetInt(std::string(BoostTypeNames.Name(type)));
}

}  // namespace Toffola::Scripts::Level
