#pragma once

#include <functional>
#include <vector>

#include "board/ItemsTypes.h"
#include "matching/Delays.h"
#include "matching/WaitWhileDestroyPipeline.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Level {

class FieldBoard;

// A match group as the cascade loop sees it: its items and the bonus kind it forms.
struct MatchGroup {
    std::vector<Items::Item*> items;
    Items::ItemsTypes nextType = Items::ItemsTypes::NONE;
};

// What the level controller and its cascade loop need of the items, the match finder, the
// destruction pipeline and the target's collect flights. Each default works on the plain board
// items; the item and matching code give the controller a subclass with their behaviours.
class CascadeBoard {
  public:
    using ItemFactory = std::function<Items::Item*(Blocks::Square& square, bool falling,
                                                   Items::ItemsTypes type, int color)>;

    virtual ~CascadeBoard() = default;

    // Makes the items of the fields (the level context's genItem); none: the item code's.
    virtual ItemFactory MakeItemFactory() { return {}; }
    // The initial match removal of a freshly built field, which ends by reporting the field
    // ready (SetWaitForPopup); none: the item code's.
    virtual std::function<Platform::Routine(FieldBoard&)> DeleteMatches() { return {}; }

    // The current match groups of the field, any item kind (the controller's match finder).
    virtual std::vector<MatchGroup> GetCombines(FieldBoard& field);
    // The groups of items that form matches right now (the reshuffle re-colours them).
    virtual std::vector<std::vector<Items::Item*>> GetCombinedItems(FieldBoard& field);

    // The item is marked to be destroyed in the next pass.
    virtual bool DestroyNext(const Items::Item& item) const;
    virtual void SetDestroyNext(Items::Item& item, bool value);

    // Hands `items` to the destruction pipeline; `finished` is called once it has destroyed them
    // all. The default queues them on the scene's pipeline (DestroyingPipeline).
    virtual void DestroyPipeline(const std::vector<Items::Item*>& items,
                                 const System::Delays& delays, std::function<void()> finished);
    // A wait that hands `items` to DestroyPipeline when built and holds until they are done.
    System::WaitWhileDestroyPipeline WaitWhileDestroyPipeline(
        const std::vector<Items::Item*>& items, const System::Delays& delays = {});

    // Halts the item's animator (the cascade starts).
    virtual void HaltAnimator(Items::Item& item);
    // Hides or shows the item's pictures at once.
    virtual void SetHidden(Items::Item& item, bool hidden);
    // Sets the item's "disappear" animation trigger.
    virtual void Disappear(Items::Item& item);
    // Plays the item's fall-direction animation; `finished` when it ends.
    virtual void PlayDirectionAnimation(Items::Item& item, std::function<void()> finished);

    // The target's collect-flight objects still in the air.
    virtual std::vector<Platform::Ref<Platform::GameObject>> CollectFlights() { return {}; }
};

}  // namespace Toffola::Scripts::Level
