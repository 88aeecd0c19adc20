/*
 * Compares a field's squares, items and item pool with each other and collects each mismatch as a
 * line of text. One check first maps the items the squares name, then looks through the pool for
 * live items missing from that map, and last compares the positions of items that have rested long
 * enough. The rest counts carry over from one check to the next, so they measure frames only when
 * the check runs once a frame, as it does after Watch.
 */
#include "tests/board/support/BoardInvariants.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ObjectPooler.h"
#include "board/PoolBehaviour.h"
#include "board/Square.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;

namespace {

// An item in one of these states may be live without a square naming it, and its rest count is
// held at zero.
bool InFlight(const Item& it) {
    return it.falling || it.needFall || it.destroying || it.fallingID > 0 ||
           it.nextType != Scripts::Items::ItemsTypes::NONE;
}

std::string Where(const Item& it) {
    auto p = it.transform()->position();
    return it.gameObject()->name + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
}

}  // namespace

BoardInvariants::BoardInvariants(Platform::Engine& engine,
                                 std::function<Scripts::Level::FieldBoard*()> field,
                                 std::function<bool()> moving)
    : engine_(engine), field_(std::move(field)), moving_(std::move(moving)) {}

BoardInvariants::~BoardInvariants() {
    // The hook captures this object, so it must be gone from the engine before the object is. A
    // negative hook_ means Watch was not called.
    if (hook_ >= 0) engine_.RemovePhaseHook(hook_);
}

void BoardInvariants::Watch() {
    // The test on hook_ makes a second call do nothing; two hooks would count each frame twice.
    if (hook_ < 0) hook_ = engine_.AddPhaseHook(Platform::FramePhase::Cleanup, [this] { Check(); });
}

void BoardInvariants::Fail(const std::string& what) {
    violations.push_back("frame " + std::to_string(Platform::Time::frameCount()) + ": " + what);
}

void BoardInvariants::Check() {
    // The field is asked for at each check, since a test may build another one or have none yet.
    Scripts::Level::FieldBoard* field = field_ ? field_() : nullptr;
    if (!field) return;
    if (!field->CellsMatchItems()) Fail("the cell array differs from the squares' items");
    std::map<const Item*, const Square*> named;
    for (const auto& ref : field->squaresArray) {
        const Square* s = ref.Get();
        const Item* it = s ? s->Item() : nullptr;
        if (!it) continue;
        // emplace leaves the first square in the map and reports false when a second one names the
        // same item.
        if (!named.emplace(it, s).second) Fail("two squares name " + Where(*it));
        if (!it->gameObject()->activeInHierarchy()) Fail("a square names a pooled item");
        // An item being destroyed may already have let go of its square, so it is exempt.
        if (it->square.Get() != s && !it->destroying)
            Fail(Where(*it) + " does not know its square");
    }

    // Every live item of this field is named by a square or on its way somewhere.
    auto* pool = Scripts::System::ObjectPooler::Instance;
    // Worlds that make their items without a pooler skip this part.
    if (pool) {
        int namedLive = 0;
        for (const auto& p : pool->pooledObjects) {
            auto* marker = p.Get();
            Item* it = marker ? marker->GetComponent<Item>() : nullptr;
            if (!it || !it->gameObject()->activeInHierarchy() || it->field.Get() != field) continue;
            if (named.count(it))
                ++namedLive;
            else if (!InFlight(*it))
                Fail(Where(*it) + " is on no square");
        }
        // With 5 items named and 4 of them met as live pool entries of this field, one came from
        // elsewhere or is inactive.
        if (namedLive < static_cast<int>(named.size()))
            Fail("a square names an item the pool does not hold");
    }

    // An item resting for more than a few frames sits on its square.
    std::erase_if(resting_, [](const auto& e) { return !e.first; });
    const bool moving = moving_ && moving_();
    for (const auto& [it, s] : named) {
        auto found = std::find_if(resting_.begin(), resting_.end(),
                                  [&](const auto& e) { return e.first.Get() == it; });
        if (found == resting_.end()) {
            resting_.emplace_back(const_cast<Item*>(it), 0);
            found = resting_.end() - 1;
        }
        // The count is 1 at the first calm check. With restingFrames at 20, checks 1 to 20 pass
        // and the 21st is the first to compare positions; movement starts it again from 0.
        found->second = moving || InFlight(*it) ? 0 : found->second + 1;
        if (found->second <= restingFrames) continue;
        auto a = it->transform()->position();
        auto b = s->transform()->position();
        // Only x and y count, within 0.001, as items may lie at another depth than their squares.
        if (std::abs(a.x - b.x) > 1e-3f || std::abs(a.y - b.y) > 1e-3f)
            Fail("a resting item is off its square: " + Where(*it) + ", square " +
                 std::to_string(b.x) + "," + std::to_string(b.y));
    }
}

}  // namespace Toffola::Tests
