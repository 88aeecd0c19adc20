#include "scenes/BoardArt.h"

#include <cmath>
#include <string>

#include "board/BlockKinds.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ObjectPooler.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteMask.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "scenes/GameArt.h"

namespace Toffola::Scenes {

using Platform::GameObject;
using Platform::Vector3;
using Scripts::Blocks::Square;
using Scripts::Level::IntVector2;

namespace {

const char* const kMarks = "SquareMarks";
const char* const kItemLayer = "Item";
const char* const kMaskedLayer = "Item mask";

// Pictures `go` with `sprite` behind the items, once.
void Picture(GameObject& go, const Platform::SpritePtr& sprite, int order) {
    if (!sprite || go.GetComponent<Platform::SpriteRenderer>()) return;
    auto* renderer = go.AddComponent<Platform::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->SetSortingLayerName("Default");
    renderer->sortingOrder = order;
}

// One mark of a square (a wall, a teleport mouth, a fall arrow) at `offset` from its centre.
void Mark(GameObject& marks, const Platform::SpritePtr& sprite, Vector3 offset, float degrees,
          const char* layer, int order) {
    if (!sprite) return;
    GameObject* go = GameObject::Create("Mark", &marks);
    go->transform()->SetLocalPosition(offset);
    go->transform()->SetLocalRotation(degrees);
    auto* renderer = go->AddComponent<Platform::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->SetSortingLayerName(layer);
    renderer->sortingOrder = order;
}

Vector3 Towards(IntVector2 d, float distance) {
    return {static_cast<float>(d.x) * distance, static_cast<float>(d.y) * distance, 0};
}

// The walls on the square's borders, its teleport mouths and its fall direction when that is not
// straight down, as a child that stays with it.
void MarkSquare(const GameArt& art, Square& square) {
    GameObject* go = square.gameObject();
    GameObject* marks = GameObject::Create(kMarks, go);
    const float half = square.GetField() ? square.GetField()->squareWidth / 2 : 0.6f;
    for (IntVector2 d : square.directionRestriction)
        Mark(*marks, art.Get(d.x != 0 ? "border_v" : "border_h"), Towards(d, half), 0, "Item",
             BoardArt::kEdgeOrder);
    const IntVector2 fall = square.direction;
    const float across = fall.x != 0 ? 90.0f : 0.0f;
    if (square.teleportDestination)
        Mark(*marks, art.Get("teleport_enter"), Towards(fall, half * 0.9f), across, "Item",
             BoardArt::kEdgeOrder);
    if (square.teleportOrigin)
        Mark(*marks, art.Get("teleport_exit"), Towards(fall, -half * 0.9f), across, "Item",
             BoardArt::kEdgeOrder);
    if (fall != IntVector2{0, -1})
        Mark(*marks, art.Get("direction_arrow"), {0, 0, 0}, BoardArt::AngleOf(fall), "Default",
             BoardArt::kArrowOrder);
}

// Items entering at the top of the field show only inside it: the pooled items' renderers look
// for the mask on their pool.
void MaskField(const Scripts::Level::FieldBoard& field) {
    auto* pool = Scripts::System::ObjectPooler::Instance;
    if (!pool) return;
    auto* mask = pool->GetComponent<Platform::SpriteMask>();
    if (!mask) mask = pool->gameObject()->AddComponent<Platform::SpriteMask>();
    const auto at = pool->transform()->position();
    const auto centre = field.GetPosition();
    const float w = field.fieldData.maxCols * field.squareWidth;
    const float h = field.fieldData.maxRows * field.squareHeight;
    mask->area = {centre.x - w / 2 - at.x, centre.y - h / 2 - at.y, w, h};
}

// An item that is still (partly) outside the field, entering it, is drawn inside the field's mask
// only: the game lets go of the mask once the item has claimed a square, which can be while it
// is still above the field's edge. Items lifted above the board (a tutorial's) are left alone.
void MaskEntering(const Scripts::Level::FieldBoard& field, Scripts::Items::Item& item) {
    const auto centre = field.GetPosition();
    const float halfW = field.fieldData.maxCols * field.squareWidth / 2 - field.squareWidth / 2;
    const float halfH = field.fieldData.maxRows * field.squareHeight / 2 - field.squareHeight / 2;
    const auto at = item.transform()->position();
    constexpr float kRest = 0.01f;  // an item resting in an edge square is inside
    const bool outside =
        std::fabs(at.x - centre.x) > halfW + kRest || std::fabs(at.y - centre.y) > halfH + kRest;
    const char* layer = outside || item.JustCreatedItem() ? kMaskedLayer : kItemLayer;
    for (const auto& ref : item.sprRenderer) {
        Platform::SpriteRenderer* r = ref.Get();
        if (!r) continue;
        const std::string& now = r->sortingLayerName();
        if ((now == kItemLayer || now == kMaskedLayer) && now != layer)
            r->SetSortingLayerName(layer);
    }
}

// A time bomb's counter is made as a plain label: it is drawn over the bomb, readable.
void StyleBombCounter(Scripts::Items::Item& item) {
    if (item.currentType != Scripts::Items::ItemsTypes::TimeBomb) return;
    for (auto* label : item.gameObject()->GetComponentsInChildren<Platform::TextMesh>(true)) {
        if (label->sortingLayerName() == kItemLayer) continue;
        label->SetSortingLayerName(kItemLayer);
        label->sortingOrder = 5;
        label->characterSize = 1.1f;  // of the item's own units: about half a square
        label->outline = 0.12f;
    }
}

// A marmalade's flies are made without a picture.
void PictureFlies(const GameArt& art, Scripts::Items::Item& item) {
    if (item.currentType != Scripts::Items::ItemsTypes::MARMALADE) return;
    for (auto* renderer :
         item.gameObject()->GetComponentsInChildren<Platform::SpriteRenderer>(true))
        if (!renderer->sprite) renderer->sprite = art.Get("marmalade_fly");
}

}  // namespace

std::string BoardArt::TileName(int col, int row) {
    return "square_" + std::to_string((col + row) % 2);
}

float BoardArt::AngleOf(IntVector2 d) {
    if (d.x > 0) return 90;
    if (d.x < 0) return -90;
    return d.y > 0 ? 180 : 0;
}

void BoardArt::LateUpdate() {
    auto* controller = GetComponent<Scripts::Level::LevelManager>();
    Scripts::Level::FieldBoard* field = controller ? controller->field() : nullptr;
    if (!art || !field) return;
    MaskField(*field);
    // A field's walls, teleports and arrows are made once, when it is first shown.
    const bool mark = marked_.Get() != field;
    marked_ = field;
    for (const auto& ref : field->squaresArray) {
        Square* square = ref.Get();
        if (!square || square->IsNone()) continue;
        Picture(*square->gameObject(), art->Get(TileName(square->col, square->row)),
                BoardArt::kTileOrder);
        if (mark) MarkSquare(*art, *square);
        for (const auto& layer : square->subSquares)
            if (layer && layer.Get() != square)
                Picture(
                    *layer->gameObject(),
                    art->Get(std::string(Scripts::Blocks::BlockKinds::Name(layer->type)) + "_1"),
                    BoardArt::kLayerOrder);
        if (Scripts::Items::Item* item = square->Item()) {
            PictureFlies(*art, *item);
            StyleBombCounter(*item);
            MaskEntering(*field, *item);
        }
    }
}

}  // namespace Toffola::Scenes
