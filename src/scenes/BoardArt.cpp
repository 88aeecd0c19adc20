#include "scenes/BoardArt.h"

#include "board/BlockKinds.h"
#include "board/FieldBoard.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "scenes/GameArt.h"

namespace Toffola::Scenes {

namespace {

// Pictures `go` with `sprite` behind the items, once.
void Picture(Platform::GameObject& go, const Platform::SpritePtr& sprite, int order) {
    if (!sprite || go.GetComponent<Platform::SpriteRenderer>()) return;
    auto* renderer = go.AddComponent<Platform::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->SetSortingLayerName("Default");
    renderer->sortingOrder = order;
}

}  // namespace

void BoardArt::LateUpdate() {
    auto* controller = GetComponent<Scripts::Level::LevelManager>();
    Scripts::Level::FieldBoard* field = controller ? controller->field() : nullptr;
    if (!art || !field) return;
    for (const auto& ref : field->squaresArray) {
        Scripts::Blocks::Square* square = ref.Get();
        if (!square || square->IsNone()) continue;
        Picture(*square->gameObject(),
                art->Get("square_" + std::to_string((square->col + square->row) % 2)), -20);
        for (const auto& layer : square->subSquares)
            if (layer && layer.Get() != square)
                Picture(
                    *layer->gameObject(),
                    art->Get(std::string(Scripts::Blocks::BlockKinds::Name(layer->type)) + "_1"),
                    -10);
    }
}

}  // namespace Toffola::Scenes
