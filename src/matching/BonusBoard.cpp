/*
 * Answers the bonus effects' questions about the board by passing them to the level controller,
 * the field or the item concerned. Controller queries go through Host, and those it does not
 * answer itself go on through Hooks to a callback. Each step may be absent, so a query tests the
 * whole chain and falls back to false, null or doing nothing. No state is kept here: two calls in
 * a row can differ when the controller changes in between.
 */
#include "matching/BonusBoard.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "board/Target.h"
#include "matching/CombineManager.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;
using Level::SquareTypes;

ItemLevel* BonusBoard::Host() {
    return ItemLevel::THIS;
}

// Null without a controller, and also when its match finder is of another class, because the cast
// then fails. A hook in the returned struct may still be empty, so callers test both.
System::Combiner::CombineHooks* BonusBoard::Hooks() {
    ItemLevel* host = Host();
    // The controller hands out its match finder; only the matching code's carries the hooks.
    auto* manager =
        host ? dynamic_cast<System::Combiner::CombineManager*>(host->MatchFinder()) : nullptr;
    return manager ? &manager->hooks : nullptr;
}

Platform::Behaviour* BonusBoard::RoutineHost() {
    ItemLevel* host = Host();
    return host ? host->RoutineHost() : nullptr;
}

void BonusBoard::FindMatches() {
    if (ItemLevel* host = Host()) host->FindMatches();
}

bool BonusBoard::IsPlaying() {
    ItemLevel* host = Host();
    return host && host->IsPlaying();
}

bool BonusBoard::IsPreWinAnimations() {
    auto* hooks = Hooks();
    return hooks && hooks->preWinAnimations && hooks->preWinAnimations();
}

Item* BonusBoard::LastSwitchedItem() {
    auto* hooks = Hooks();
    return hooks && hooks->lastSwitchedItem ? hooks->lastSwitchedItem() : nullptr;
}

bool BonusBoard::DestroyLog() {
    auto* hooks = Hooks();
    return hooks && hooks->destroyLog && hooks->destroyLog();
}

// The item's own field is used when the hook is empty and also when it returns null. That field
// may be null too, so the result needs a test.
Level::FieldBoard* BonusBoard::FieldOf(const Item& item) {
    auto* hooks = Hooks();
    if (hooks && hooks->activeField)
        if (Level::FieldBoard* active = hooks->activeField()) return active;
    return item.field.Get();
}

// Runs from column 0 upward. Since holes are dropped, an index in the result is not a column
// number.
std::vector<Square*> BonusBoard::RowSquares(const Level::FieldBoard& field, int row) {
    std::vector<Square*> out;
    for (int col = 0; col < field.fieldData.maxCols; ++col)
        if (Square* s = field.GetSquare(col, row); s && !s->IsNone()) out.push_back(s);
    return out;
}

std::vector<Square*> BonusBoard::ColumnSquares(const Level::FieldBoard& field, int col) {
    std::vector<Square*> out;
    for (int row = 0; row < field.fieldData.maxRows; ++row)
        if (Square* s = field.GetSquare(col, row); s && !s->IsNone()) out.push_back(s);
    return out;
}

// Null and empty squares are skipped, so the result can be shorter than the input and does not
// line up with it.
std::vector<Item*> BonusBoard::ItemsOn(const std::vector<Square*>& squares) {
    std::vector<Item*> out;
    for (Square* s : squares)
        if (Item* it = s ? s->Item() : nullptr) out.push_back(it);
    return out;
}

std::vector<Platform::Ref<Item>> BonusBoard::Refs(const std::vector<Item*>& items) {
    return {items.begin(), items.end()};
}

std::vector<Square*> BonusBoard::SquaresAround(const Square& square) {
    const Level::FieldBoard* field = square.GetField();
    if (!field) return {};
    return field->GetBlockAround(&square, true);
}

// A field passed with a non-empty list must have its context set; a level without a target is
// simply not counted.
void BonusBoard::CheckSquares(const Level::FieldBoard* field, std::span<Square* const> squares) {
    if (!field || squares.empty()) return;
    const auto& level = field->context->levelData;
    if (level && level->targetObject) level->targetObject->CheckSquares(squares);
}

void BonusBoard::PlayLimitSound(const std::string& clip) {
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayLimitSound(clip);
}

void BonusBoard::PlayOneShot(const std::string& clip) {
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayOneShot(clip);
}

void BonusBoard::StripedShow(Platform::GameObject* obj, bool horizontal) {
    // The flash is the controller's (its stripesEffect template).
    auto* hooks = Hooks();
    if (obj && hooks && hooks->stripedShow) hooks->stripedShow(obj, horizontal);
}

bool BonusBoard::IsStriped(const Item* item) {
    return Items::IsStriped(TypeOf(item));
}

// Kept out of the header, where Item is only declared and its fields cannot be read.
ItemsTypes BonusBoard::ItemTypeOf(const Item& item) {
    return item.currentType;
}

bool BonusBoard::IsJelly(const Square* square) {
    return square && (square->type == SquareTypes::JellyBlock ||
                      square->IsTypeExist(SquareTypes::JellyBlock));
}

bool BonusBoard::OnWire(const Item& item) {
    const Square* sq = item.square.Get();
    return sq && sq->GetSubSquare()->type == SquareTypes::WireBlock;
}

// Each call on a wired item takes off a layer, so ask once per hit. With two wires the first test
// passes, one goes, the second test still finds a wire and the item stays. With one wire the
// second test fails and false lets the destruction go on, as it does for an item that had no wire.
bool BonusBoard::WireHolds(Item& item) {
    if (!OnWire(item)) return false;
    item.square->DestroyBlock();
    if (!OnWire(item)) return false;
    item.StopDestroy();
    return true;
}

}  // namespace Toffola::Scripts::Items
