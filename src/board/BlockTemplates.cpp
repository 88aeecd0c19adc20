#include "board/BlockTemplates.h"

#include "board/BlockSettings.h"
#include "board/LayeredBlock.h"
#include "board/SubSquare.h"
#include "board/ThrivingBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"

namespace Toffola::Scripts::Blocks {

using Level::SquareTypes;

namespace {

// One layer level of `kind`: a Square of the layer's class carrying the kind's settings.
Platform::GameObject* MakeLayer(SquareTypes kind, Platform::GameObject* parent) {
    auto* go =
        Platform::GameObject::Create(std::string(Level::SquareTypesNames.Name(kind)), parent);
    if (!go) return nullptr;
    Square* layer = kind == SquareTypes::ThrivingBlock
                        ? static_cast<Square*>(go->AddComponent<ThrivingBlock>())
                        : static_cast<Square*>(go->AddComponent<SubSquare>());
    const auto settings = BlockSettings::Of(kind);
    layer->type = kind;
    layer->canMoveIn = settings.canMoveIn;
    layer->canMoveOut = settings.canMoveOut;
    layer->undestroyable = settings.undestroyable;
    layer->score = settings.score;
    return go;
}

}  // namespace

const std::vector<std::string>& BlockTemplates::Empty() {
    static const std::vector<std::string> none;
    return none;
}

void BlockTemplates::Register() {
    for (int k = static_cast<int>(SquareTypes::SugarSquare);
         k <= static_cast<int>(SquareTypes::UndestrBlock); ++k) {
        const auto kind = static_cast<SquareTypes>(k);
        const int levels = BlockSettings::Of(kind).levels;
        if (levels == 0) continue;
        const std::string path = "Blocks/" + std::string(Level::SquareTypesNames.Name(kind));
        if (levels == 1) {
            Platform::Templates::Register(
                path, [kind](Platform::GameObject* parent) { return MakeLayer(kind, parent); });
            continue;
        }
        std::vector<std::string> layers;
        for (int i = 1; i <= levels; ++i) {
            layers.push_back(path + "_" + std::to_string(i));
            Platform::Templates::Register(layers.back(), [kind](Platform::GameObject* parent) {
                return MakeLayer(kind, parent);
            });
        }
        Platform::Templates::Register(path, [layers](Platform::GameObject* parent) {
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
