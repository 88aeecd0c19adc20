/*
 * Turns one frame of mouse input into board actions. Update finds the pressed item through a
 * physics query and hands it to Touch, which keeps it in the controller's lastTouchedItem. From
 * there the press either fires an armed bomb boost through FireBombBoost, which disarms it, or
 * starts a drag. The release has no query of its own and works on the item kept at the press.
 */
#include "level_play/LevelTouch.h"

#include "board/Item.h"
#include "board/Square.h"
#include "level_play/BoostAnimation.h"
#include "level_play/BoostTemplates.h"
#include "level_play/ItemChangerTest.h"
#include "level_play/LevelManager.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Renderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/EventSystem.h"

namespace Toffola::Scripts::Level {

using Items::Item;
using Items::ItemsTypes;
using Platform::Input;

namespace {

bool InPlay(const LevelManager& controller) {
    const GameState state = controller.gameStatus();
    return state == GameState::Playing || state == GameState::Tutorial;
}

}  // namespace

Item* LevelTouch::ItemUnderPointer() {
    const auto at = Item::GetMousePosition();
    // The query sees the "Item" layer alone. The collider hit may belong to a child object, so the
    // Item is looked up through the parents.
    auto* hit =
        Platform::Physics2D::OverlapPoint({at.x, at.y}, Platform::LayerMask::GetMask({"Item"}));
    return hit ? hit->GetComponentInParent<Item>() : nullptr;
}

void LevelTouch::Update(LevelManager& controller) {
    if (!InPlay(controller)) return;
    if (Input::GetMouseButtonDown(0)) {
        // A press on a button or panel is the UI's, never the board's.
        if (Platform::EventSystem::IsPointerOverUI()) return;
        if (Item* item = ItemUnderPointer()) Touch(controller, *item);
    } else if (Input::GetMouseButtonUp(0)) {
        // The pointer may have left the item by now, so the drag ends on the remembered item, not
        // on the one under the pointer.
        if (Item* item = controller.lastTouchedItem.Get()) {
            item->SetDragThis(false);
            item->switchDirection = Platform::Vector3::zero();
        }
    } else if (Input::GetMouseButton(1)) {
        Platform::Camera* camera = Platform::Camera::main();
        auto* changer = camera ? camera->GetComponent<ItemChangerTest>() : nullptr;
        if (changer) changer->ShowMenuItems(ItemUnderPointer());
    }
}

void LevelTouch::Touch(LevelManager& controller, Item& item) {
    controller.lastTouchedItem = &item;
    // While tutorialTime is set, just the items marked tutorialUsableItem respond. The state is
    // tested here too because Touch is public and can be reached without Update.
    if ((controller.tutorialTime && !item.tutorialUsableItem) || controller.DragBlocked() ||
        !InPlay(controller))
        return;
    LevelManager::OnStartPlay.Invoke();
    // Cleared after the event, so its listeners still find the flag as it was at the press.
    controller.tutorialTime = false;
    // A listener of OnStartPlay (the tutorial presenter) may have changed the board.
    Item* touched = controller.lastTouchedItem.Get();
    Blocks::Square* square = touched ? touched->square.Get() : nullptr;
    if (!square) return;
    const BoostIconBase* armed = controller.ActivatedBoost();
    const BoostType boost = armed ? armed->type : BoostType::None;
    // A press on a MULTICOLOR or INGREDIENT item leaves the bomb boost armed and goes on to the
    // drag below.
    const bool bombable = touched->currentType != ItemsTypes::MULTICOLOR &&
                          touched->currentType != ItemsTypes::INGREDIENT;
    if (bombable && (boost == BoostType::ExplodeArea || boost == BoostType::Bomb)) {
        // The bomb-boost and colour-replace sounds of the sound player.
        controller.PlaySound(boost == BoostType::ExplodeArea ? "boost" : "colorBombExpl");
        FireBombBoost(controller, boost, *square);
        controller.ActivatedBoost(nullptr);
        return;
    }
    // The drag needs the sub-square's consent. Its origin is the present pointer position, and the
    // old delta is zeroed so that nothing of an earlier drag carries over.
    if (square->GetSubSquare()->CanGoOut()) {
        touched->SetDragThis(true);
        touched->mousePos = Item::GetMousePosition();
        touched->deltaPos = Platform::Vector3::zero();
    }
}

void LevelTouch::FireBombBoost(LevelManager& controller, BoostType type, Blocks::Square& square) {
    const char* path =
        type == BoostType::ExplodeArea ? "Boosts/area_explosion" : "Boosts/simple_explosion";
    Platform::GameObject* effect = Platform::Templates::Instantiate(path);
    auto* animation = effect ? effect->GetComponent<BoostAnimation>() : nullptr;
    if (!animation) {
        if (effect) Platform::Object::Destroy(effect);
        BoostAnimation::Explode(type, &square);
        return;
    }
    effect->transform()->SetPosition(square.transform()->position());
    for (auto* renderer : effect->GetComponentsInChildren<Platform::Renderer>(true))
        renderer->sortingOrder = BoostTemplates::kSortingOrder;
    // Set before BindBoostEffect, so the effect already knows its square when the service receives
    // it.
    animation->square = &square;
    controller.services->BindBoostEffect(*effect, square);
}

}  // namespace Toffola::Scripts::Level
