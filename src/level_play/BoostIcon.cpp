/*
 * Decides what a tap on a boost button does and keeps the button's marks up to date. ActivateBoost
 * is a chain of early returns whose order matters: undoing a tick or an armed boost comes before
 * the lock and state tests, then the shop if none is owned, then ticking or arming. Ticks are
 * stored as counters reached through PrePlayBoosts, while the armed boost is held by the level
 * controller, which Update polls.
 */
#include "level_play/BoostIcon.h"

#include "level_play/LevelManager.h"
#include "level_play/PrePlayBoosts.h"

namespace Toffola::Scripts::Level {

namespace {

void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

bool BoostIcon::IsPrePlay(BoostType type) {
    return type == BoostType::Packages || type == BoostType::Stripes ||
           type == BoostType::MulticolorCandy || type == BoostType::Marmalade;
}

int BoostIcon::PrePlayCount(BoostType type) {
    return type == BoostType::Packages || type == BoostType::Stripes ? 2 : 1;
}

void BoostIcon::Start() {
    RefreshCount();
}

void BoostIcon::Update() {
    if (!armedMark) return;
    const LevelManager* controller = LevelManager::THIS;
    const bool armed = controller && controller->ActivatedBoost() == this;
    if (armedMark->activeSelf() != armed) armedMark->SetActive(armed);
}

void BoostIcon::RefreshCount() {
    const int count = Count();
    if (countText) countText->text = std::to_string(count);
    Show(buyMark, count < 1);
}

void BoostIcon::LockBoost() {
    Show(lockMark, true);
    Show(indicator, false);
}

void BoostIcon::UnLockBoost() {
    Show(lockMark, false);
    Show(indicator, true);
    RefreshCount();
}

void BoostIcon::SetChecked(LevelManager* controller, bool checked) {
    checked_ = checked;
    Show(checkMark, checked);
    // With a controller the tick goes into its counters, without one into the pending set. Ticking
    // Stripes stores 2, unticking stores 0; for a kind without a counter only the mark changes.
    int* counter = controller ? PrePlayBoosts::Counter(*controller, type)
                              : PrePlayBoosts::Counter(PrePlayBoosts::Pending(), type);
    if (counter) *counter = checked ? PrePlayCount(type) : 0;
}

void BoostIcon::Uncheck() {
    checked_ = false;
    Show(checkMark, false);
}

void BoostIcon::ActivateBoost() {
    LevelManager* controller = LevelManager::THIS;
    // Before a level exists (the map's level popup) the state is the map's; a ticked pre-play
    // boost then waits for the level's controller.
    const GameState state = controller ? controller->gameStatus() : GameState::Map;
    if (state == GameState::Tutorial) return;
    if (checked_) {
        SetChecked(controller, false);
        return;
    }
    if (controller && controller->ActivatedBoost() == this) {
        // Changing one's mind is not a use: the boost is put back unspent.
        controller->activatedBoost = nullptr;
        controller->UnLockBoosts();
        return;
    }
    if ((lockMark && lockMark->activeSelf()) ||
        (state != GameState::Playing && state != GameState::Map))
        return;
    // Stored ticks do not lower the count here, so this test sees what the services report as
    // owned.
    if (Count() < 1) {
        // The button may be gone when the shop answers, hence the weak reference. The tap is
        // replayed from the top, so lock and state are tested again, and only with a count above
        // 0, which keeps the shop from opening in a loop.
        Platform::Ref<BoostIcon> self(this);
        services->OpenBoostShop(type, [self] {
            if (self && self->Count() > 0) self->ActivateBoost();
        });
        return;
    }
    if (IsPrePlay(type)) {
        SetChecked(controller, true);
        return;
    }
    // An in-play kind needs a level: with no controller, or while dragging is blocked, the tap
    // does nothing.
    if (controller && !controller->DragBlocked()) controller->ActivatedBoost(this);
}

}  // namespace Toffola::Scripts::Level
