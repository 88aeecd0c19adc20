/*
 * Compares the jellied squares with the playable ones, over all fields or the active one, and
 * spreads jelly among squares hit together. Count sums the per-field tallies that CountField
 * caches by instance id and renews when the field's layer counter moves. Progress is thus read
 * from the board itself, and Spread only has to change squares.
 */
#include "level_play/JellyBlock.h"

#include <algorithm>
#include <cassert>

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "level_play/TargetFields.h"

namespace Toffola::Scripts::TargetScripts {

using Level::SquareTypes;

namespace {

// Counting and spreading share this test, so a square Spread would skip is not part of the total
// to cover.
bool IsPlayable(const Blocks::Square& s) {
    return !s.IsNone() && !s.undestroyable;
}

bool HasJelly(const Blocks::Square& s) {
    return s.IsTypeExist(SquareTypes::JellyBlock);
}

}  // namespace

void JellyBlock::InitTarget() {
    description = "Spread the jelly everywhere";
    if (subTargetContainers.empty() || !subTargetContainers.front()) return;
    auto& sub = *subTargetContainers.front();
    sub.count = CountAuthoredCells(
        [](const Level::SquareBlocks& cell) { return cell.block == SquareTypes::JellyBlock; });
    // Only the first sub-target is filled in, with both numbers starting at the count of authored
    // jelly cells.
    sub.preCount = sub.count;
}

JellyBlock::Tally JellyBlock::CountSquares(const Level::FieldBoard& field) {
    Tally t;
    t.fields = 1;
    for (const auto& cell : field.squaresArray) {
        if (!cell || !IsPlayable(*cell)) continue;
        ++t.playable;
        // Counted only within playable squares, so jelly never exceeds playable.
        if (HasJelly(*cell)) ++t.jelly;
    }
    return t;
}

// The returned reference points into counted_, where a later call for a new field may move it;
// Count adds up the numbers straight away.
const JellyBlock::Tally& JellyBlock::CountField(const Level::FieldBoard& field) {
    const std::int64_t id = field.GetInstanceID();
    auto at = std::find_if(counted_.begin(), counted_.end(),
                           [id](const Counted& c) { return c.field == id; });
    if (at == counted_.end()) {
        counted_.push_back({id, 0, {}});
        at = counted_.end() - 1;
    }
    // Any difference triggers one full recount, however many layers changed: an entry at 4 with
    // the field at 6 is counted once.
    if (at->layerChanges != field.LayerChanges()) {
        at->tally = CountSquares(field);
        at->layerChanges = field.LayerChanges();
    }
    // A change of a square that did not count as a layer change shows here.
    assert(at->tally.playable == CountSquares(field).playable &&
           at->tally.jelly == CountSquares(field).jelly);
    return at->tally;
}

JellyBlock::Tally JellyBlock::Count(Scope scope) {
    Tally t;
    auto add = [&](const Level::FieldBoard& field) {
        const Tally& f = CountField(field);
        ++t.fields;
        t.playable += f.playable;
        t.jelly += f.jelly;
    };
    if (scope == Scope::All)
        TargetFields::ForEachField(add);
    else if (const auto* field = TargetFields::ActiveField())
        add(*field);
    return t;
}

// Squares still without jelly, whatever name is asked for: 40 playable with 25 jellied gives 15.
int JellyBlock::GetCount(const std::string&) {
    const Tally t = Count(Scope::All);
    return t.playable - t.jelly;
}

bool JellyBlock::IsTargetReachedSublevel() {
    const Tally t = Count(Scope::Active);
    // Without an active field both counts are 0 and 0 >= 0 would pass, so at least one field is
    // required.
    return t.fields > 0 && t.jelly >= t.playable;
}

bool JellyBlock::IsTotalTargetReached() {
    const Tally t = Count(Scope::All);
    return t.fields > 0 && t.jelly >= t.playable;
}

void JellyBlock::Spread(std::span<Blocks::Square* const> squares) {
    // Checked over the whole hit before anything changes, so the order of squares doesn't matter:
    // one jellied square among three gives jelly to the other two if they are playable.
    const bool touched = std::any_of(squares.begin(), squares.end(),
                                     [](const Blocks::Square* s) { return s && HasJelly(*s); });
    if (!touched) return;
    for (Blocks::Square* s : squares)
        if (s && IsPlayable(*s) && !HasJelly(*s))
            s->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 0);
}

}  // namespace Toffola::Scripts::TargetScripts
