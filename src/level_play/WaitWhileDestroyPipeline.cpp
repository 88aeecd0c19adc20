#include "level_play/WaitWhileDestroyPipeline.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

WaitWhileDestroyPipeline::WaitWhileDestroyPipeline(const std::vector<Items::Item*>& items,
                                                   const Delays& delays) {
    auto* controller = LevelManager::THIS;
    if (!controller || !controller->board) {
        *finished_ = true;
        return;
    }
    // The pipeline may outlive this wait (a stopped routine): it reports to the shared flag.
    controller->board->DestroyPipeline(items, delays, [flag = finished_] { *flag = true; });
}

}  // namespace Toffola::Scripts::Level
