/*
 * Takes the controller's flights once, at construction; with no controller the list is empty and
 * the first check ends the wait.
 */
#include "level_play/WaitWhileCollect.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

WaitWhileCollect::WaitWhileCollect()
    : flights_(LevelManager::THIS ? LevelManager::THIS->CollectFlights()
                                  : std::vector<Platform::Ref<Platform::GameObject>>{}) {}

}  // namespace Toffola::Scripts::Level
