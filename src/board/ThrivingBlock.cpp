#include "board/ThrivingBlock.h"

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Blocks {

bool ThrivingBlock::blockCreated = false;

void ThrivingBlock::Start() {
    started_ = true;
    Listen();
}

void ThrivingBlock::OnEnable() {
    if (started_) Listen();
}

// Listening starts once the layer sits on its field (Start), since the field is given to a
// layer after it is made.
void ThrivingBlock::Listen() {
    auto* f = field.Get();
    if (subscription_ >= 0 || !f || !f->context->onTurnEnd) return;
    listening_ = f->context;
    subscription_ = listening_->onTurnEnd->Subscribe([this] { OnTurnEnd(); });
}

void ThrivingBlock::OnDisable() {
    if (!listening_) return;
    listening_->onTurnEnd->Unsubscribe(subscription_);
    listening_->thrivingBlockDestroyed = true;
    listening_.reset();
    subscription_ = -1;
}

// The cell this layer lies on: its main square when laid as an obstacle, else its parent cell.
Square* ThrivingBlock::Cell() {
    if (mainSquqre) return mainSquqre.Get();
    auto* parent = gameObject()->parent();
    return parent ? parent->GetComponent<Square>() : nullptr;
}

void ThrivingBlock::OnTurnEnd() {
    auto* f = field.Get();
    Square* cell = Cell();
    if (!f || !cell) return;
    const int move = f->context->MoveID();
    if (move == lastMoveID) return;
    lastMoveID = move;
    if (f->context->thrivingBlockDestroyed || blockCreated) return;
    blockCreated = true;
    cell->Invoke([] { blockCreated = false; }, 1.0f, "ClearBlockCreated");
    f->context->thrivingBlockDestroyed = false;
    for (Square* nb : cell->GetAllNeghborsCross()) {
        Items::Item* it = nb->Item();
        if (nb->CanGoInto() && nb->type == Level::SquareTypes::EmptySquare && it &&
            it->currentType == Items::ItemsTypes::NONE) {
            nb->CreateObstacle(type, 1);  // a layer of its own kind
            it->DestroyBehaviour();
            return;
        }
    }
}

}  // namespace Toffola::Scripts::Blocks
