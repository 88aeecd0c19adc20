#include "app/Bot.h"

#include <algorithm>
#include <tuple>

#include "app/SimGame.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "board/TargetComponent.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "matching/CombineManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Toffola::App {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldBoard;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;
using Scripts::TargetScripts::TargetComponent;

namespace {

// One destroyed item; the other weights are in these units.
constexpr int kItem = 10;
// What a group's bonus is worth when formed (it goes off later).
constexpr int kFormedStriped = 50;
constexpr int kFormedPackage = 70;
constexpr int kFormedMarmalade = 60;
constexpr int kFormedMulticolor = 120;
// Roughly the items a bonus in a group takes with it when it goes off.
constexpr int kStripedReach = 7;
constexpr int kPackageReach = 8;
// A destroyed thing that counts for the target, and one beside a group.
constexpr int kTargetThing = 30;
constexpr int kTargetNeighbour = 20;
// An item destroyed under an ingredient lets it fall a square.
constexpr int kIngredientPath = 25;
// A time bomb left to run out loses the level.
constexpr int kTimeBomb = 80;
// Game seconds waited when no swap can be made (the hint scanner reshuffles such a board).
constexpr double kNoMoveWait = 0.5;

bool IsPairBonus(ItemsTypes t) {
    return IsStriped(t) || t == ItemsTypes::PACKAGE || t == ItemsTypes::MARMALADE ||
           t == ItemsTypes::MULTICOLOR;
}

bool Marked(const Platform::GameObject* go) {
    return go && go->GetComponent<TargetComponent>() != nullptr;
}

bool Movable(const Item* item) {
    const Square* square = item ? item->square.Get() : nullptr;
    return square && !item->destroying && !item->falling && !item->needFall && square->CanGoOut();
}

// The items trade squares as the swap routine trades them before it looks for groups.
void Place(Item& item, Square* square) {
    item.SetSquare(square);
    square->SetItem(&item);
}

int FormedValue(ItemsTypes t) {
    if (IsStriped(t)) return kFormedStriped;
    switch (t) {
        case ItemsTypes::PACKAGE:
            return kFormedPackage;
        case ItemsTypes::MARMALADE:
            return kFormedMarmalade;
        case ItemsTypes::MULTICOLOR:
            return kFormedMulticolor;
        default:
            return 0;
    }
}

int ReachOf(ItemsTypes t) {
    if (IsStriped(t)) return kStripedReach;
    return t == ItemsTypes::PACKAGE ? kPackageReach : 0;
}

// Items two bonus items set off when swapped together (a pair needs no group).
int PairValue(FieldBoard& field, const Item& a, const Item& b) {
    if (!a.Combinable || !b.Combinable || !a.CombinableWithBonus || !b.CombinableWithBonus)
        return 0;
    const ItemsTypes ta = a.currentType, tb = b.currentType;
    const bool aMulti = ta == ItemsTypes::MULTICOLOR, bMulti = tb == ItemsTypes::MULTICOLOR;
    if (aMulti || bMulti) {
        const Item& other = aMulti ? b : a;
        const ItemsTypes to = other.currentType;
        // Refused by the swap, or (a time bomb) accepted with nothing cleared.
        if (to == ItemsTypes::INGREDIENT || to == ItemsTypes::SPIRAL || to == ItemsTypes::TimeBomb)
            return 0;
        if (to == ItemsTypes::MULTICOLOR) return kItem * static_cast<int>(field.GetItems().size());
        const int sameColour = static_cast<int>(field.GetItemsByColor(other.color).size());
        return kItem * sameColour * (to == ItemsTypes::NONE ? 1 : 3);
    }
    if (!IsPairBonus(ta) || !IsPairBonus(tb)) return 0;
    if (IsStriped(ta) && IsStriped(tb)) return kItem * 2 * kStripedReach;
    return kItem * 4 * kPackageReach;
}

}  // namespace

int Bot::TargetValue(const Item& item) const {
    int value = Marked(item.gameObject()) ? kTargetThing : 0;
    if (item.currentType == ItemsTypes::TimeBomb) value += kTimeBomb;
    const Square* square = item.square.Get();
    if (!square) return value;
    for (const auto& layer : square->subSquares)
        if (layer && Marked(layer->gameObject())) value += kTargetThing;
    for (const Square* next : square->GetAllNeghborsCross()) {
        const Square* top = next->GetSubSquare();
        if (top && top->IsObstacle() && Marked(top->gameObject())) value += kTargetNeighbour;
    }
    const auto at = static_cast<std::size_t>(square->row * cols_ + square->col);
    if (at < ingredientPath_.size() && ingredientPath_[at]) value += kIngredientPath;
    return value;
}

void Bot::MarkIngredientPaths(FieldBoard& field) {
    cols_ = field.fieldData.maxCols;
    ingredientPath_.assign(static_cast<std::size_t>(cols_ * field.fieldData.maxRows), false);
    for (Item* item : field.GetItems()) {
        if (item->currentType != ItemsTypes::INGREDIENT || !item->square) continue;
        // The squares it falls through; the fall graph has no circle, the bound guards the walk.
        const Square* s = item->square->nextSquare.Get();
        for (std::size_t steps = 0; s && steps < ingredientPath_.size(); ++steps) {
            const auto at = static_cast<std::size_t>(s->row * cols_ + s->col);
            if (at < ingredientPath_.size()) ingredientPath_[at] = true;
            s = s->nextSquare.Get();
        }
    }
}

int Bot::Value(FieldBoard& field, Item& a, Item& b) {
    auto& finder = Controller()->CombineManager();
    int value = PairValue(field, a, b);
    Square* sa = a.square.Get();
    Square* sb = b.square.Get();
    Place(a, sb);
    Place(b, sa);
    seen_.clear();
    for (const auto* group : finder.Scan(field)) {
        // As the swap routine asks: only the groups around the two swapped items count.
        if (!group->Contains(&a) && !group->Contains(&b)) continue;
        value += FormedValue(group->nextType);
        for (const Item* item : group->items) {
            if (!item || std::find(seen_.begin(), seen_.end(), item) != seen_.end()) continue;
            seen_.push_back(item);
            value += kItem * (1 + ReachOf(item->currentType)) + TargetValue(*item);
        }
    }
    Place(a, sa);
    Place(b, sb);
    // An ingredient swapped a square down its fall path, with a group that accepts the swap.
    if (!seen_.empty())
        for (const auto& [item, from, to] : {std::tuple{&a, sa, sb}, std::tuple{&b, sb, sa}})
            if (item->currentType == ItemsTypes::INGREDIENT && from->nextSquare.Get() == to)
                value += kIngredientPath;
    // Of equal swaps the lower one stirs more of the board above it.
    if (value > 0) value += std::max(sa->row, sb->row);
    return value;
}

bool Bot::Refused(const Move& move) const {
    return std::find(refused_.begin(), refused_.end(), move) != refused_.end();
}

LevelManager* Bot::Controller() const {
    return game_ ? game_->Controller() : LevelManager::THIS;
}

FieldBoard* Bot::Field() const {
    if (game_) return game_->Field();
    return LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
}

Scripts::Core::AI* Bot::Scanner() const {
    return game_ ? game_->Scanner() : Scripts::Core::AI::THIS;
}

std::optional<Bot::Move> Bot::BestMove() {
    FieldBoard* field = Field();
    if (!field || !Controller()) return std::nullopt;
    MarkIngredientPaths(*field);
    std::optional<Move> best;
    for (const auto& ref : field->squaresArray) {
        Square* square = ref.Get();
        Item* a = square && !square->IsNone() ? square->Item() : nullptr;
        if (!Movable(a)) continue;
        for (Square* next : {square->GetNeighborRight(), square->GetNeighborBottom()}) {
            Item* b = next && !next->IsNone() ? next->Item() : nullptr;
            if (!Movable(b)) continue;
            Move move{square->col, square->row, next->col, next->row, 0};
            if (Refused(move)) continue;
            move.value = Value(*field, *a, *b);
            if (move.value > 0 && (!best || move.value > best->value)) best = move;
        }
    }
    return best;
}

std::optional<Bot::Move> Bot::TutorialMove() {
    FieldBoard* field = Field();
    if (!field) return std::nullopt;
    for (Item* item : field->GetItems()) {
        if (!item->tutorialUsableItem || !Movable(item)) continue;
        const Square* square = item->square.Get();
        for (const Square* next : square->GetAllNeghborsCross()) {
            Move move{square->col, square->row, next->col, next->row, 1};
            if (next->Item() && !Refused(move)) return move;
        }
    }
    return std::nullopt;
}

std::optional<Bot::Move> Bot::HintMove() {
    Scripts::Core::AI* ai = Scanner();
    if (!ai || !ai->FindMove()) return std::nullopt;
    const Item* tip = ai->tipItem.Get();
    const Square* square = tip ? tip->square.Get() : nullptr;
    if (!square) return std::nullopt;
    // The neighbour that lies in the hinted direction.
    const auto from = square->transform()->position();
    for (const Square* next : square->GetAllNeghborsCross()) {
        const auto to = next->transform()->position();
        const Platform::Vector2 step = Platform::Vector2{to.x - from.x, to.y - from.y}.normalized();
        if (step.x * ai->vDirection.x + step.y * ai->vDirection.y > 0.7f) {
            Move move{square->col, square->row, next->col, next->row, 1};
            if (!Refused(move)) return move;
        }
    }
    return std::nullopt;
}

std::optional<Bot::Move> Bot::NextMove() {
    LevelManager* controller = Controller();
    if (!controller) return std::nullopt;
    if (controller->moveID != refusedAtMove_) {
        refused_.clear();
        refusedAtMove_ = controller->moveID;
    }
    // While a tutorial's hand shows its move, only its item takes a touch.
    std::optional<Move> move = controller->tutorialTime ? TutorialMove() : BestMove();
    return move ? move : HintMove();
}

int Bot::Play() {
    SimGame& game = *game_;
    double stuckSince = game.GameSeconds();
    while (!game.LevelEnded()) {
        auto* controller = game.Controller();
        if (!controller) return SimGame::kOk;
        const GameState state = controller->gameStatus();
        if (state != GameState::Playing && state != GameState::Tutorial) {
            if (const int status = game.RunUntilIdle(); status != SimGame::kOk) return status;
            if (game.GameSeconds() - stuckSince > kStuckSeconds) return SimGame::kOk;
            continue;
        }
        const std::optional<Move> move = NextMove();
        if (!move) {
            if (game.GameSeconds() - stuckSince > kStuckSeconds) return SimGame::kOk;
            // The board may be reshuffled meanwhile: what was refused may fit now.
            refused_.clear();
            if (const int status = game.Wait(kNoMoveWait); status != SimGame::kOk) return status;
            continue;
        }
        if (const int status = game.Swap(move->col1, move->row1, move->col2, move->row2);
            status != SimGame::kOk)
            return status;
        if (game.LastSwapAccepted())
            stuckSince = game.GameSeconds();
        else
            Refuse(*move);
    }
    return SimGame::kOk;
}

}  // namespace Toffola::App
