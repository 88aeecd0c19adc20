#include "level_play/JellyBlock.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "level_play/TargetFields.h"

namespace Toffola::Scripts::TargetScripts {

using Level::SquareTypes;

namespace {

bool IsPlayable(const Blocks::Square& s) {
    return !s.IsNone() && !s.undestroyable;
}

bool HasJelly(const Blocks::Square& s) {
    return s.IsTypeExist(SquareTypes::JellyBlock);
}

template <class Pred>
int CountSquares(const std::vector<Level::FieldBoard*>& fields, Pred pred) {
    int n = 0;
    for (const auto* field : fields)
        for (const auto& cell : field->squaresArray)
            if (cell && pred(*cell)) ++n;
    return n;
}

}  // namespace

void JellyBlock::InitTarget() {
    description = "Spread the jelly everywhere";
    if (subTargetContainers.empty() || !subTargetContainers.front()) return;
    auto& sub = *subTargetContainers.front();
    sub.count = CountAuthoredCells(
        [](const Level::SquareBlocks& cell) { return cell.block == SquareTypes::JellyBlock; });
    sub.preCount = sub.count;
}

JellyBlock::Fields JellyBlock::AllFields() {
    return TargetFields::Fields();
}

JellyBlock::Fields JellyBlock::ActiveField() {
    auto* field = TargetFields::ActiveField();
    return field ? Fields{field} : Fields{};
}

int JellyBlock::Playable(const Fields& fields) {
    return CountSquares(fields, IsPlayable);
}

int JellyBlock::Jelly(const Fields& fields) {
    return CountSquares(fields,
                        [](const Blocks::Square& s) { return IsPlayable(s) && HasJelly(s); });
}

int JellyBlock::GetCount(const std::string&) {
    const auto fields = AllFields();
    return Playable(fields) - Jelly(fields);
}

bool JellyBlock::IsTargetReachedSublevel() {
    const auto fields = ActiveField();
    return !fields.empty() && Jelly(fields) >= Playable(fields);
}

bool JellyBlock::IsTotalTargetReached() {
    const auto fields = AllFields();
    return !fields.empty() && Jelly(fields) >= Playable(fields);
}

void JellyBlock::Spread(std::span<Blocks::Square* const> squares) {
    const bool touched = std::any_of(squares.begin(), squares.end(),
                                     [](const Blocks::Square* s) { return s && HasJelly(*s); });
    if (!touched) return;
    for (Blocks::Square* s : squares)
        if (s && IsPlayable(*s) && !HasJelly(*s))
            s->SetType(SquareTypes::JellyBlock, 1, SquareTypes::NONE, 0);
}

}  // namespace Toffola::Scripts::TargetScripts
