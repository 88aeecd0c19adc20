/*
 * Fills the level popup whenever it is enabled, so the stars and the prompt reflect the progress
 * stored at that moment.
 */
#include "progress/PrePlayInfo.h"

#include "progress/InitScript.h"
#include "progress/LevelsMap.h"

namespace Toffola::Scripts::GUI {

void PrePlayInfo::OnEnable() {
    const int level = Core::InitScript::openLevel;
    if (auto* t = title.Get()) t->text = "Level " + std::to_string(level);
    const int earned = MapScripts::LevelsMap::Progress().LoadLevelStarsCount(level);
    // Indices start at 0, so 2 earned stars light entries 0 and 1.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (auto* star = stars[static_cast<std::size_t>(i)].Get()) star->SetActive(i < earned);
    if (auto* t = target.Get())
        t->text = earned > 0 ? "Play again for more stars" : "Win the level to earn up to 3 stars";
}

}  // namespace Toffola::Scripts::GUI
