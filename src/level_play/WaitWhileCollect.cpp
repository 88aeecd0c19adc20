#include "level_play/WaitWhileCollect.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

namespace {

std::vector<Platform::Ref<Platform::GameObject>> CurrentFlights() {
    auto* controller = LevelManager::THIS;
    if (!controller || !controller->board) return {};
    return controller->board->CollectFlights();
}

}  // namespace

WaitWhileCollect::WaitWhileCollect() : flights_(CurrentFlights()) {}

}  // namespace Toffola::Scripts::Level
