#include "board/Item.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "board/Square.h"
#include "platform/Random.h"

namespace Toffola::Scripts::Items {

void Item::DestroyItem(bool, bool, Item*, bool) {
    if (destroying) return;
    destroying = true;
    if (auto* sq = square.Get(); sq && sq->Item() == this) sq->SetItem(nullptr);
    square = nullptr;
    Platform::Object::Destroy(gameObject());
}

void Item::DestroyBehaviour() {
    if (auto* sq = square.Get(); sq && sq->Item() == this) sq->SetItem(nullptr);
    square = nullptr;
    Platform::Object::Destroy(gameObject());
}

void Item::GenColor() {
    auto* f = field.Get();
    int colors = f && f->context->levelData ? f->context->levelData->colorLimit : 5;
    color = Platform::Random::Range(0, std::max(colors, 1));
}

void Item::ReplaceCurrentSquareToFalling(Blocks::Square* target) {
    auto* from = square.Get();
    previousSquare = from;
    if (from && from->Item() == this) from->SetItem(nullptr);
    square = target;
    if (target) target->SetItem(this);
    needFall = true;
}

}  // namespace Toffola::Scripts::Items
