/*
 * Keeps the bookkeeping that target kinds share. Objects that count are marked through
 * TargetComponent, whose destroy event comes back to DestroyEvent for as long as the target lives.
 * StartFlight records the flying objects that CollectFlights hands out, and Land settles an
 * entry's numbers when one arrives.
 */
#include "level_play/TargetBase.h"

#include <algorithm>
#include <charconv>

#include "board/Item.h"
#include "board/LayeredBlock.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/TargetComponent.h"
#include "level_play/AnimateItems.h"
#include "level_play/TargetFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"

namespace Toffola::Scripts::TargetScripts {

// The handler captures `this`, so the destructor has to unsubscribe before the object goes away.
TargetBase::TargetBase() {
    subscription_ = TargetComponent::OnDestroyEvent.Subscribe(
        [this](Platform::GameObject* obj) { DestroyEvent(obj); });
}

TargetBase::~TargetBase() {
    TargetComponent::OnDestroyEvent.Unsubscribe(subscription_);
}

void TargetBase::MarkCounted(Blocks::Square& layer) {
    TargetComponent::Mark(*layer.gameObject());
}

void TargetBase::SetItemTarget(Items::Item& item) {
    const std::string itemTemplate = Platform::Templates::NameOf(item.gameObject()->templateName);
    const std::string& tag = item.gameObject()->tag;
    for (const auto& sub : subTargetContainers) {
        // Entries already at zero are passed over, so an item is marked only for something still
        // needed. The first match ends the search.
        if (!sub || sub->count <= 0) continue;
        // Without templates to compare, things of one tag count alike.
        const std::string name = Platform::Templates::NameOf(sub->targetTemplate);
        if (name == itemTemplate || (tag != "Untagged" && name == tag)) {
            TargetComponent::Mark(*item.gameObject());
            return;
        }
    }
}

std::vector<Platform::Ref<Platform::GameObject>> TargetBase::CollectFlights() const {
    // Flights whose object is gone are dropped here, which is why the list is mutable. The caller
    // gets its own copy.
    std::erase_if(flights_, [](const auto& ref) { return !ref; });
    return flights_;
}

int TargetBase::CollectColor(const Level::SubTargetContainer& sub) {
    constexpr std::string_view kPrefix = "item_";
    const std::string& s = sub.extraObject;
    // "item_3" gives 3. A bare "item_", or trailing text as in "item_3b", fails the checks and
    // falls back to the stored colour.
    if (s.size() > kPrefix.size() && s.compare(0, kPrefix.size(), kPrefix) == 0) {
        int n = 0;
        const char* first = s.data() + kPrefix.size();
        const char* last = s.data() + s.size();
        auto [end, ec] = std::from_chars(first, last, n);
        if (ec == std::errc{} && end == last) return n;
    }
    return sub.color;
}

bool TargetBase::IsTargetSquare(const Level::SubTargetContainer& sub) {
    // The template is examined through a temporary instance, which is destroyed again before
    // returning.
    auto* probe = Platform::Templates::Instantiate(sub.targetTemplate);
    if (!probe) return false;
    // A layered obstacle's template lists its layer squares instead of carrying one.
    const bool square = probe->GetComponentInChildren<Blocks::Square>(true) != nullptr ||
                        probe->GetComponent<Blocks::LayeredBlock>() != nullptr;
    Platform::Object::DestroyImmediate(probe);
    return square;
}

void TargetBase::Land(Level::SubTargetContainer& sub) {
    // Claims in the air are read before the count changes. With count 5 and preCount 2, three are
    // claimed and one is landing, so inAir is 2; the count becomes 4 and preCount stays 2.
    const int inAir = std::max(sub.count - sub.preCount - 1, 0);
    sub.changeCount(-1);
    sub.preCount = std::max(sub.count - inAir, 0);
}

void TargetBase::StartFlight(Platform::SpritePtr sprite, Platform::Vector3 from,
                             Platform::Vector3 to, std::function<void()> landed) {
    // When no flying object comes back there is nothing to record, so CollectFlights will not
    // report it.
    if (auto* go = AnimateItems::Fly(std::move(sprite), from, to, std::move(landed)))
        flights_.emplace_back(go);
}

Level::LevelData* TargetBase::Level() {
    return TargetFields::PlayLevel();
}

int TargetBase::CountAuthoredCells(const std::function<bool(const Level::SquareBlocks&)>& pred) {
    int cells = 0;
    if (const auto* level = Level())
        for (const auto& field : level->fields)
            for (int r = 0; r < field.maxRows; ++r)
                for (int c = 0; c < field.maxCols; ++c)
                    if (const auto* cell = field.GetCell(r, c); cell && pred(*cell)) ++cells;
    return cells;
}

}  // namespace Toffola::Scripts::TargetScripts
