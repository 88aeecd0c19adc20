#include "level_play/BoostIcon.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

namespace {

void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

int* PrePlayCounter(LevelManager& controller, BoostType type) {
    switch (type) {
        case BoostType::Packages:
            return &controller.BoostPackage;
        case BoostType::Stripes:
            return &controller.BoostStriped;
        case BoostType::MulticolorCandy:
            return &controller.BoostColorfullBomb;
        case BoostType::Marmalade:
            return &controller.BoostMarmalade;
        default:
            return nullptr;
    }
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

void BoostIcon::SetChecked(LevelManager& controller, bool checked) {
    checked_ = checked;
    Show(checkMark, checked);
    if (int* counter = PrePlayCounter(controller, type))
        *counter = checked ? PrePlayCount(type) : 0;
}

void BoostIcon::ActivateBoost() {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    const GameState state = controller->gameStatus();
    if (state == GameState::Tutorial) return;
    if (checked_) {
        SetChecked(*controller, false);
        return;
    }
    if (controller->ActivatedBoost() == this) {
        // Changing one's mind is not a use: the boost is put back unspent.
        controller->activatedBoost = nullptr;
        controller->UnLockBoosts();
        return;
    }
    if ((lockMark && lockMark->activeSelf()) ||
        (state != GameState::Playing && state != GameState::Map))
        return;
    if (Count() < 1) {
        Platform::Ref<BoostIcon> self(this);
        services->OpenBoostShop(type, [self] {
            if (self && self->Count() > 0) self->ActivateBoost();
        });
        return;
    }
    if (IsPrePlay(type)) {
        SetChecked(*controller, true);
        return;
    }
    if (!controller->DragBlocked()) controller->ActivatedBoost(this);
}

}  // namespace Toffola::Scripts::Level
