/*
 * Checks the two sprite name lists that a level derives from its sub-target containers. Small
 * templates are registered under made-up paths, a layered block refers to two of them by path, and
 * the level's containers then pair a path with an icon name. Order and removal of repeats are both
 * part of the expected result.
 */
#include <gtest/gtest.h>

#include "board/LayeredBlock.h"
#include "board/LevelData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Tests {
namespace {

using Scripts::Level::SubTargetContainer;

// A template whose root draws the sprite `name`.
void RegisterDrawn(const std::string& path, const std::string& name) {
    Platform::Templates::Register(path, [name](Platform::GameObject* parent) {
        auto* go = Platform::GameObject::Create("drawn", parent);
        go->AddComponent<Platform::SpriteRenderer>()->sprite =
            std::make_shared<Platform::Sprite>(name, Platform::Bitmap(2, 2), 100.0f);
        return go;
    });
}

TEST(TargetSpritesTest, TemplateSpritesThenLayersThenIconsEachOnce) {
    Platform::Engine engine;
    RegisterDrawn("Test/Gem", "gem");
    RegisterDrawn("Test/Layer1", "layer1");
    RegisterDrawn("Test/Layer2", "layer2");
    Platform::Templates::Register("Test/Layered", [](Platform::GameObject* parent) {
        auto* go = Platform::GameObject::Create("layered", parent);
        go->AddComponent<Scripts::Blocks::LayeredBlock>()->layers = {"Test/Layer1", "Test/Layer2"};
        return go;
    });
    Scripts::Level::LevelData level(1);
    // "gem" is both a drawn sprite and an icon but is expected once. The path "Missing" is never
    // registered, so that container adds just its icon, "star".
    for (auto [path, icon] : {std::pair{"Test/Layered", "crate"}, std::pair{"Test/Gem", "gem"},
                              std::pair{"Missing", "star"}})
        level.subTargetsContainers.push_back(std::make_shared<SubTargetContainer>(path, 1, icon));
    EXPECT_EQ(level.GetTargetSprites(),
              (std::vector<std::string>{"gem", "layer1", "layer2", "crate", "star"}));
    // Same order as above, but a layered block gives just its first layer here, so "layer2" is
    // absent.
    EXPECT_EQ(level.GetTargetSpriteTemplate(),
              (std::vector<std::string>{"gem", "layer1", "crate", "star"}));
}

}  // namespace
}  // namespace Toffola::Tests
