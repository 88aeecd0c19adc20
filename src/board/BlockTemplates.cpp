/*
 * Turns the kind records into templates that other board code instantiates by path. Register walks
 * the kinds and stores one maker function per path, and no object is made until a template is
 * instantiated. A maker then calls MakeLayer, which looks the kind up again by its number and
 * copies its flags onto a new layer. A kind that first appears in a later read of the records has
 * no template until Register runs again.
 */
#include "board/BlockTemplates.h"

#include "board/BlockKinds.h"
#include "board/LayeredBlock.h"
#include "board/SubSquare.h"
#include "board/ThrivingBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"

namespace Toffola::Scripts::Blocks {

using Level::SquareTypes;

namespace {

// One layer level of `type`: a Square of the layer's class carrying the kind's settings.
Platform::GameObject* MakeLayer(SquareTypes type, Platform::GameObject* parent) {
    const BlockKind& kind = BlockKinds::Of(type);
    auto* go = Platform::GameObject::Create(kind.name, parent);
    if (!go) return nullptr;
    // The casts give both branches the common base Square, which also holds the settings filled in
    // below.
    Square* layer = kind.spreads ? static_cast<Square*>(go->AddComponent<ThrivingBlock>())
                                 : static_cast<Square*>(go->AddComponent<SubSquare>());
    layer->type = type;
    layer->canMoveIn = kind.canMoveIn;
    layer->canMoveOut = kind.canMoveOut;
    layer->undestroyable = kind.undestroyable;
    layer->score = kind.score;
    return go;
}

}  // namespace

const std::vector<std::string>& BlockTemplates::Empty() {
    static const std::vector<std::string> none;
    return none;
}

void BlockTemplates::Register() {
    for (const BlockKind* kind : BlockKinds::All()) {
        if (kind->layers == 0) continue;
        // The kind is read again when a layer is made: the table may be read anew meanwhile.
        const SquareTypes type = kind->type;
        auto make = [type](Platform::GameObject* parent) { return MakeLayer(type, parent); };
        std::vector<std::string> layers;
        // Levels count from 1: a kind with 2 layers registers levels 1 and 2 here and its
        // LayeredBlock below.
        for (int level = 1; level <= kind->layers; ++level) {
            layers.push_back(kind->LayerTemplatePath(level));
            Platform::Templates::Register(layers.back(), make);
        }
        if (kind->layers == 1) continue;
        // The path list is captured by copy because `layers` ends with this pass of the loop while
        // the template lives on.
        Platform::Templates::Register(kind->TemplatePath(), [layers](Platform::GameObject* parent) {
            auto* go = Platform::GameObject::Create("LayeredBlock", parent);
            if (go) go->AddComponent<LayeredBlock>()->layers = layers;
            return go;
        });
    }
    Platform::Templates::Register("Square", [](Platform::GameObject* parent) {
        auto* go = Platform::GameObject::Create("Square", parent);
        if (go) go->AddComponent<Square>();
        return go;
    });
    Platform::Templates::Register("Border", [](Platform::GameObject* parent) {
        return Platform::GameObject::Create("Border", parent);
    });
}

}  // namespace Toffola::Scripts::Blocks
