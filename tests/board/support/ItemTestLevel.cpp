/*
 * Plays the part of the level controller for item tests: it turns pointer presses into drags,
 * holds falling while blockers live, and ends a turn once the field is calm. Items call in through
 * the ItemLevel interface, mostly to set or read plain fields that tests inspect. Update does the
 * rest once a frame, in a fixed order: blockers first, then the calm count that depends on them,
 * then the drag that depends on whether the turn has ended.
 */
#include "tests/board/support/ItemTestLevel.h"

#include <algorithm>

#include "board/Item.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace Toffola::Tests {

using Scripts::Items::Item;

void ItemTestLevel::Update() {
    // A blocker joins the list one frame after it was added, and leaves once deactivated.
    for (auto& b : pendingBlockers_)
        stopFall.push_back(b);
    pendingBlockers_.clear();
    std::erase_if(stopFall, [](const auto& b) { return !b || !b->activeInHierarchy(); });

    bool quiet = !StopFall();
    if (auto* f = field.Get())
        for (Item* it : f->GetItems())
            quiet = quiet && !it->falling && !it->needFall && !it->destroying;
    // One falling, waiting or dying item, or one live blocker, starts the count again.
    quietFrames_ = quiet ? quietFrames_ + 1 : 0;
    // The turn ends on the 31st calm frame in a row. The count also grows between turns, so
    // SetDragBlocked zeroes it when a swap begins; otherwise the turn would end at once.
    if (dragBlocked && quietFrames_ > 30) {
        if (Item* last = lastDraggedItem.Get()) last->ResetDrag();
        dragBlocked = false;
        ++turnsEnded;
    }

    // Worked out after the block may have been lifted, so a press in that same frame already
    // counts.
    const bool canDrag = (state == State::Playing || state == State::Tutorial) && !dragBlocked;
    if (Platform::Input::GetMouseButtonDown(0) && canDrag) {
        const Platform::Vector3 at = Item::GetMousePosition();
        auto* hit =
            Platform::Physics2D::OverlapPoint({at.x, at.y}, Platform::LayerMask::GetMask({"Item"}));
        Item* item = hit ? hit->GetComponent<Item>() : nullptr;
        // A press starts nothing when it misses the Item layer, when the square's sub square
        // denies CanGoOut, or, in the tutorial, when the item is not marked usable.
        if (item && item->square && item->square->GetSubSquare()->CanGoOut() &&
            (state != State::Tutorial || item->tutorialUsableItem)) {
            item->SetDragThis(true);
            item->mousePos = at;
            dragged_ = item;
        }
    }
    // Release is handled whatever the state, because a swap blocks new drags while the button is
    // still down.
    if (Platform::Input::GetMouseButtonUp(0)) {
        if (Item* item = dragged_.Get()) {
            item->SetDragThis(false);
            item->switchDirection = Platform::Vector3::zero();
        }
        dragged_ = nullptr;
    }
}

bool ItemTestLevel::StopFall() const {
    return std::any_of(stopFall.begin(), stopFall.end(),
                       [](const auto& b) { return b && b->activeInHierarchy(); });
}

void ItemTestLevel::AddFallBlocker(Platform::GameObject& holder) {
    pendingBlockers_.emplace_back(&holder);
}

void ItemTestLevel::SetLastSwitched(Item* dragged, Item* switched) {
    lastDraggedItem = dragged;
    lastSwitchedItem = switched;
}

// Starts the destruction of all items first and then waits for them together, so the wait lasts as
// long as the slowest one. The list is taken by value because the coroutine outlives the call.
Platform::Routine ItemTestLevel::DestroyItemsAndWait(std::vector<Platform::Ref<Item>> items) {
    for (auto& ref : items)
        if (Item* it = ref.Get()) it->DestroyItem(false, true);
    // A named wait: the routine's frame keeps it (and what it reads) for the whole wait.
    Platform::WaitWhile destroying([&items] {
        // An item is done when its reference is empty, its object is inactive or its flag is
        // cleared; a pooled item is switched off, not deleted, so the reference alone would not
        // tell.
        return std::any_of(items.begin(), items.end(), [](const auto& r) {
            return r && r->gameObject()->activeInHierarchy() && r->destroying;
        });
    });
    co_await destroying;
}

bool ItemTestLevel::Played(const std::string& clip) const {
    return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
}

}  // namespace Toffola::Tests
