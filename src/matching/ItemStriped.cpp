/*
 * Clears whole lines of the board for a striped item. Destroy fires one row or column, while Check
 * handles swaps: two striped items fire a cross, a striped item and a package fire a band after a
 * short pause, and multicolour or marmalade partners take over themselves. In each line effect the
 * items are hit first and blocks on empty squares with them or after them. The item that runs the
 * effect is removed last.
 */
#include "matching/ItemStriped.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "board/Square.h"
#include "matching/BonusBoard.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Items {

using Blocks::Square;

namespace {

// Compares by address, so a square shared by overlapping lines is added once.
void AddOnce(std::vector<Square*>& set, const std::vector<Square*>& squares) {
    for (Square* s : squares)
        if (std::find(set.begin(), set.end(), s) == set.end()) set.push_back(s);
}

// The row and column through `square`, holes left out, each square once.
std::vector<Square*> Cross(const Square& square) {
    // On a full 9 x 9 board this gives 9 + 9 - 1 = 17 squares, the centre being in both lines.
    // Without a field the set stays empty.
    std::vector<Square*> set;
    if (const Level::FieldBoard* f = square.GetField()) {
        AddOnce(set, BonusBoard::RowSquares(*f, square.row));
        AddOnce(set, BonusBoard::ColumnSquares(*f, square.col));
    }
    return set;
}

}  // namespace

void ItemStriped::Destroy(Item* item1, Item* item2) {
    Item* self = item1 ? item1 : this;
    if (BonusBoard::WireHolds(*self)) return;
    // Item2 decides the direction only when it is striped and self is not; in the other cases self
    // does.
    itemMain = BonusBoard::IsStriped(self) || !BonusBoard::IsStriped(item2) ? self : item2;
    Item* main = itemMain.Get();
    const bool horizontal = main->currentType == ItemsTypes::HORIZONTAL_STRIPED;
    BonusBoard::PlayLimitSound("strippedExplosion");
    BonusBoard::StripedShow(main->gameObject(), horizontal);
    Square* sq = main->square.Get();
    const Level::FieldBoard* f = sq ? sq->GetField() : nullptr;
    if (f) {
        const auto squares = horizontal ? BonusBoard::RowSquares(*f, sq->row)
                                        : BonusBoard::ColumnSquares(*f, sq->col);
        // Held as refs because destroying one item can remove others further along the line, which
        // are then skipped.
        std::vector<Platform::Ref<Item>> line;
        for (Item* it : BonusBoard::ItemsOn(squares))
            line.emplace_back(it);
        for (const auto& it : line)
            if (it) it->DestroyItem(true, true, self, false);
        BonusBoard::CheckSquares(f, squares);
        for (Square* s : squares)
            if (!s->Item()) s->DestroyBlock();
    }
    self->DestroyBehaviour();
}

void ItemStriped::Check(Item* item1, Item* item2) {
    CheckStripes(item1, item2);
    // Each helper turns away a pair that does not fit it. CheckStripes may just have removed this
    // item, and a routine needs an active object to run on.
    if (gameObject()->activeInHierarchy())
        StartCoroutine(CheckStripePackage(Platform::Ref<Item>(item1), Platform::Ref<Item>(item2)));
    const ItemsTypes partner = BonusBoard::TypeOf(item2);
    if (partner == ItemsTypes::MULTICOLOR || partner == ItemsTypes::MARMALADE)
        item2->Check(item2, item1);
}

void ItemStriped::CheckStripes(Item* item1, Item* item2) {
    if (!BonusBoard::IsStriped(item1) || !BonusBoard::IsStriped(item2)) return;
    item1->SetDestroying(true);
    item2->SetDestroying(true);
    item2->DestroyBehaviour();
    BonusBoard::PlayLimitSound("strippedExplosion");
    BonusBoard::StripedShow(item1->gameObject(), false);
    BonusBoard::StripedShow(item1->gameObject(), true);
    Square* sq = item1->square.Get();
    if (sq) {
        const auto squares = Cross(*sq);
        BonusBoard::CheckSquares(sq->GetField(), squares);
        for (Square* s : squares) {
            // Looked up at the moment of the visit, since earlier hits may have emptied the
            // square.
            if (Item* it = s->Item())
                it->DestroyItem(true, true, item1, false);
            else
                s->DestroyBlock();
        }
        sq->DestroyBlock();
    }
    item1->DestroyBehaviour();
}

Platform::Routine ItemStriped::CheckStripePackage(Platform::Ref<Item> item1,
                                                  Platform::Ref<Item> item2) {
    Platform::Ref<Item> striped = BonusBoard::IsStriped(item1.Get()) ? item1 : item2;
    if (!BonusBoard::IsStriped(striped.Get())) co_return;
    Platform::Ref<Item> package = BonusBoard::TypeOf(item1.Get()) == ItemsTypes::PACKAGE ? item1
                                  : BonusBoard::TypeOf(item2.Get()) == ItemsTypes::PACKAGE
                                      ? item2
                                      : Platform::Ref<Item>();
    if (!package || !package->square || !item1 || !item1->square) co_return;
    // Both take part in the band only: neither fires its own effect on top of it.
    striped->SetDestroying(true);
    package->SetDestroying(true);
    // With the package at column 4, row 4, the block spans 3 to 5 both ways, so the band on a full
    // 9 x 9 board has 27 + 27 - 9 = 45 squares. The square of item1 adds its own row and column
    // only if it lies outside the block.
    std::vector<Square*> entries = BonusBoard::SquaresAround(*package->square);
    entries.push_back(item1->square.Get());
    std::vector<Square*> collected;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        AddOnce(collected, Cross(*entries[i]));
        BonusBoard::StripedShow(entries[i]->gameObject(), i % 2 == 0);
    }
    const Level::FieldBoard* f = package->square->GetField();
    BonusBoard::CheckSquares(f, collected);
    // The squares are kept as refs over the pause and their items are read after it, so whatever
    // stands there by then is hit.
    std::vector<Platform::Ref<Square>> squares(collected.begin(), collected.end());
    co_await Platform::WaitForSeconds(0.1f);
    for (const auto& s : squares)
        if (Item* it = s ? s->Item() : nullptr) {
            it->destroyNext = true;
            it->DestroyItem(true, true, striped.Get(), false);
        }
    // A second pass, so that squares emptied by the hits above have their blocks struck too.
    for (const auto& s : squares)
        if (s && !s->Item()) s->DestroyBlock();
    BonusBoard::PlayLimitSound("explosion2");
    // This routine runs on the striped item: removing it ends the routine, so it goes last.
    if (package) package->DestroyBehaviour();
    BonusBoard::FindMatches();
    if (striped) striped->DestroyBehaviour();
}

}  // namespace Toffola::Scripts::Items
