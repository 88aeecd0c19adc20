#include "level_play/CascadeBoard.h"

#include "board/Item.h"
#include "level_play/LevelManager.h"
#include "matching/DestroyingPipeline.h"
#include "platform/animation/Animator.h"

namespace Toffola::Scripts::Level {

std::vector<MatchGroup> CascadeBoard::GetCombines(FieldBoard& field) {
    std::vector<MatchGroup> out;
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return out;
    for (const auto* combine : controller->CombineManager().Scan(field))
        out.push_back(MatchGroup{combine->items, combine->nextType});
    return out;
}

std::vector<std::vector<Items::Item*>> CascadeBoard::GetCombinedItems(FieldBoard& field) {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return {};
    return controller->CombineManager().GetCombinedItems(field, false);
}

bool CascadeBoard::DestroyNext(const Items::Item& item) const {
    return item.destroyNext;
}

void CascadeBoard::SetDestroyNext(Items::Item& item, bool value) {
    item.destroyNext = value;
}

void CascadeBoard::DestroyPipeline(const std::vector<Items::Item*>& items,
                                   const System::Delays& delays, std::function<void()> finished) {
    // The pipeline has them now: one it cannot destroy (an ingredient that still has a square
    // to fall into) is not handed over again in every pass.
    for (Items::Item* item : items)
        if (item) item->destroyNext = false;
    System::DestroyingPipeline::Queue(items, delays, std::move(finished));
}

System::WaitWhileDestroyPipeline CascadeBoard::WaitWhileDestroyPipeline(
    const std::vector<Items::Item*>& items, const System::Delays& delays) {
    return {items, delays,
            [this](const std::vector<Items::Item*>& list, const System::Delays& waits,
                   std::function<void()> callback) {
                DestroyPipeline(list, waits, std::move(callback));
            }};
}

void CascadeBoard::HaltAnimator(Items::Item& item) {
    // Back to rest (a hint or idle clip stops) but still enabled: the destruction clip that
    // follows must play.
    if (auto* animator = item.anim.Get()) animator->Rebind();
}

void CascadeBoard::SetHidden(Items::Item& item, bool hidden) {
    item.Hide(hidden);
}

void CascadeBoard::Disappear(Items::Item& item) {
    if (auto* animator = item.anim.Get()) animator->SetTrigger("disappear");
}

void CascadeBoard::PlayDirectionAnimation(Items::Item& item, std::function<void()> finished) {
    if (item.gameObject()->activeInHierarchy())
        item.StartCoroutine(item.DirectionAnimation(std::move(finished)));
    else
        finished();
}

}  // namespace Toffola::Scripts::Level
