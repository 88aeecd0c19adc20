/*
 * Drives the draw system through a small real scene and reads back the command list instead of
 * looking at pixels. The fixture fixes the window at 800 x 600 and the camera at 100 pixels a
 * unit, so expected positions can be worked out by hand. The plain tests check the camera's
 * mapping, or build objects, draw once and check the commands. The parameterised part draws one
 * scene several times, changes one thing between passes and compares the recorded UI placements,
 * to show that kept placements do not go stale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NullRenderer.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/DrawSystem.h"
#include "platform/draw/SpriteMask.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace Toffola::Platform {
namespace {

class DrawSystemTest : public ::testing::Test {
  protected:
    DrawSystemTest() {
        engine.SetRenderer(std::make_unique<NullRenderer>(800, 600));
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        // Half the view height in units: 600 pixels over 2 x 3 units, so the 800 pixel width spans
        // -4 to 4.
        camera->orthographicSize = 3;  // 100 pixels a unit
    }
    SpriteRenderer* Add(const std::string& name, const std::string& layer, int order,
                        GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->SetSortingLayerName(layer);
        r->sortingOrder = order;
        return r;
    }
    DrawList Draw() {
        DrawList list;
        DrawSystem::Instance->BuildDrawList(800, 600, list);
        return list;
    }

    Engine engine;
    Camera* camera;
    // 100 pixels at 100 pixels a unit make a one unit square at scale 1.
    SpritePtr sprite =
        std::make_shared<Sprite>("dot", Bitmap(100, 100, Pixel{255, 255, 255, 255}), 100.0f);
};

TEST_F(DrawSystemTest, CameraMapsWorldAndScreenBothWays) {
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // Screen y runs upward here from the bottom-left corner: (1, 2) lands at 400 + 100, 300 + 200.
    // The third value, 10, is the depth from the camera at z -10 and is not compared.
    const Case cases[] = {
        {{0, 0, 0}, {400, 300, 10}}, {{1, 2, 0}, {500, 500, 10}}, {{-4, -3, 0}, {0, 0, 10}}};
    for (const Case& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        Vector3 w = camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    }
    camera->transform()->SetPosition({2, 1, -10});
    EXPECT_NEAR(camera->WorldToScreenPoint({2, 1, 0}).x, 400, 1e-3f);
}

TEST_F(DrawSystemTest, SpritesDrawByLayerThenOrderThenEnablingOrder) {
    Add("ui", "UI", -5);
    Add("item2", "Item", 2);
    Add("item1", "Item", 1);
    Add("mask", "ItemMask", 9);
    Add("default", "Default", 3);
    Add("unknown", "No such layer", 0);  // draws as Default
    Add("itemMask", "Item mask", 0);
    Add("item1b", "Item", 1);
    DrawList list = Draw();
    // Layers compare before orders, so the UI sprite comes last in spite of its order of -5, and
    // ItemMask at order 9 still comes before Item at order 1. Item mask and ItemMask are two
    // separate layers, 1 and 2.
    std::vector<std::pair<int, int>> keys;
    for (const DrawCommand& c : list)
        keys.emplace_back(c.sortingLayer, c.sortingOrder);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{
                        {0, 0}, {0, 3}, {1, 0}, {2, 9}, {3, 1}, {3, 1}, {3, 2}, {4, -5}}));
}

TEST_F(DrawSystemTest, ItemMaskSpritesAreClippedToTheirFieldsMask) {
    GameObject* field = GameObject::Create("Field");
    field->transform()->SetPosition({1, 0, 0});
    field->AddComponent<SpriteMask>()->area = Rect(-1, -1, 2, 2);
    SpriteRenderer* masked = Add("Item", "Item mask", 0, field);
    SpriteRenderer* free = Add("Item", "Item", 0, field);
    // Shares its layer with masked but was made later, so it is list[1]; free, on the higher Item
    // layer, is list[2].
    SpriteRenderer* alone = Add("Item", "Item mask", 0);  // no mask above it: drawn whole
    DrawList list = Draw();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].clipped);
    EXPECT_EQ(list[0].clip, Rect(400, 200, 200, 200));  // (0..2, -1..1) in window pixels
    EXPECT_FALSE(list[1].clipped);
    EXPECT_FALSE(list[2].clipped);
    (void)masked, (void)free, (void)alone;
}

TEST_F(DrawSystemTest, SpriteQuadFollowsPositionScaleAndTurn) {
    SpriteRenderer* r = Add("s", "Default", 0);
    r->transform()->SetPosition({1, 1, 0});
    r->transform()->SetLocalScale({2, 1, 1});
    r->transform()->SetLocalRotation(90);
    DrawList list = Draw();
    ASSERT_EQ(list.size(), 1u);
    // A 2 x 1 unit box turned a quarter: its top-left corner (local -1, 0.5) lands at (0.5, 0).
    EXPECT_NEAR(list[0].corners[0].x, 450, 1e-3f);
    EXPECT_NEAR(list[0].corners[0].y, 300, 1e-3f);
    // Draw list y runs downward, unlike WorldToScreenPoint. The opposite corner, local (1, -0.5),
    // turns to (0.5, 1) and lands at world (1.5, 2), which is x 400 + 150 and y 300 - 200.
    EXPECT_NEAR(list[0].corners[2].x, 550, 1e-3f);
    EXPECT_NEAR(list[0].corners[2].y, 100, 1e-3f);
}

TEST_F(DrawSystemTest, InactiveAndDisabledThingsAreNotDrawnAndGroupsFade) {
    Add("hidden", "Default", 0)->gameObject()->SetActive(false);
    Add("off", "Default", 0)->SetEnabled(false);
    Canvas* canvas = UIBuilder::CreateCanvas("Canvas");
    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* label = UIBuilder::CreateText("Label", canvas->gameObject(), "Hi", 20);
    DrawList list = Draw();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(list[0].style.color.a, 0.5f);
    EXPECT_EQ(list[0].style.size, 20);
    // The smaller of 800 / 720 and 600 / 1280 wins, so that the whole reference area fits; the
    // font size itself stays 20.
    EXPECT_FLOAT_EQ(list[0].style.scale, 600.0f / 1280)
        << "the canvas fits 720 x 1280 into 800 x 600";
    (void)label;
}

TEST_F(DrawSystemTest, AWorldCanvasPlacesItsChildrenWhereTheCameraSeesThem) {
    Canvas* scores = UIBuilder::CreateCanvas("CanvasScore");
    scores->renderMode = Canvas::RenderMode::WorldSpace;
    // One canvas unit is then one pixel at this camera, which is why the popup's style scale comes
    // out as 1.
    scores->transform()->SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units a world unit
    Canvas* overlay = UIBuilder::CreateCanvas("Canvas");
    Text* popup = UIBuilder::CreateText("Score", scores->gameObject(), "120", 40);
    UIBuilder::Place(popup, {0.5f, 0.5f}, {100, 50});
    popup->transform()->SetPosition({1, -1, 0});  // where the item was destroyed
    UIBuilder::CreateText("Moves", overlay->gameObject(), "25", 40);
    DrawList list = Draw();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(*list[0].text, "120") << "world canvases draw under the screen's";
    // World (1, -1) is window pixel (500, 400), and the 100 x 50 box is centred on it.
    EXPECT_EQ(list[0].rect, Rect(450, 375, 100, 50));
    EXPECT_FLOAT_EQ(list[0].style.scale, 1);
}

TEST_F(DrawSystemTest, WorldLabelsSortWithSpritesAndScaleWithTheCamera) {
    Add("item", "Item", 0);
    GameObject* bomb = GameObject::Create("Timer");
    bomb->transform()->SetPosition({1, 0, 0});
    auto* label = bomb->AddComponent<TextMesh>();
    label->text = "15";
    label->characterSize = 0.5f;
    label->SetSortingLayerName("Item");
    label->sortingOrder = 1;
    DrawList list = Draw();
    ASSERT_EQ(list.size(), 2u);
    const DrawCommand& text = list[1];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_NEAR(text.rect.center().x, 500, 1e-3f);
    EXPECT_NEAR(text.rect.center().y, 300, 1e-3f);
    // Size and scale are checked as a product, so the split between the two is left open.
    EXPECT_NEAR(text.style.size * text.style.scale * 1.16f, 50, 0.5f)
        << "half a unit at 100 pixels a unit";
}

// A layout pass keeps the last placements while nothing it reads has changed; every kind of
// change must still show at once, exactly as a pass that starts afresh places it.
struct LayoutChange {
    const char* name;
    // A plain function pointer takes lambdas without captures, so each change works through the
    // scene it is given. The struct keyword declares LaidOutScene ahead of its definition below.
    void (*apply)(struct LaidOutScene&);
};

struct LaidOutScene {
    Camera* camera;
    Canvas* canvas;
    Image *panel, *a, *b, *held, *fresh;
    CanvasGroup* group;
    GameObject* holder;
    Text* score;  // on a world-space canvas
    int width = 800, height = 600;
};

class LayoutChanges : public DrawSystemTest, public ::testing::WithParamInterface<LayoutChange> {
  protected:
    // The base fixture is built first, so the engine and camera exist before anything is created
    // here. Panel nests A and B under a group, Holder puts a plain object between canvas and
    // image, and a second canvas lives in world space, which gives the changes in the table their
    // different paths to a placement.
    LayoutChanges() {
        scene.camera = camera;
        scene.canvas = UIBuilder::CreateCanvas("Canvas");
        GameObject* root = scene.canvas->gameObject();
        root->AddComponent<GraphicRaycaster>();
        scene.panel = UIBuilder::CreateImage("Panel", root, nullptr);
        UIBuilder::Place(scene.panel, {0.5f, 0.5f}, {400, 400});
        scene.group = scene.panel->gameObject()->AddComponent<CanvasGroup>();
        scene.a = UIBuilder::CreateImage("A", scene.panel->gameObject(), nullptr);
        UIBuilder::Place(scene.a, {0, 1}, {100, 50}, {10, -10});
        scene.b = UIBuilder::CreateImage("B", scene.panel->gameObject(), nullptr);
        UIBuilder::Place(scene.b, {0.5f, 0.5f}, {300, 300});
        scene.holder = GameObject::Create("Holder", root);  // no UI component of its own
        scene.held = UIBuilder::CreateImage("Held", scene.holder, nullptr);
        UIBuilder::Place(scene.held, {1, 0}, {60, 60});
        scene.fresh = UIBuilder::CreateImage("Fresh", root, nullptr);
        UIBuilder::Place(scene.fresh, {0, 0}, {20, 20});
        Canvas* scores = UIBuilder::CreateCanvas("CanvasScore");
        scores->renderMode = Canvas::RenderMode::WorldSpace;
        scores->transform()->SetLocalScale({0.01f, 0.01f, 1});
        scene.score = UIBuilder::CreateText("Score", scores->gameObject(), "120", 40);
        UIBuilder::Place(scene.score, {0.5f, 0.5f}, {100, 50});
    }
    // Copies the values rather than pointing at the placements, because the next pass may rewrite
    // them. Floats compare exactly: a kept placement has to equal a freshly worked out one, with
    // no tolerance.
    struct Placed {
        const Graphic* graphic;
        float x, y, w, h, alpha;
        bool interactable, blocks;
        bool operator==(const Placed&) const = default;
    };
    // Draws a pass at the scene's current size and drops the command list. The order of the result
    // counts in the comparison, which is how SiblingOrder can show without a rectangle moving.
    std::vector<Placed> Shot() {
        DrawList list;
        DrawSystem::Instance->BuildDrawList(scene.width, scene.height, list);
        std::vector<Placed> shot;
        for (const UIPlacement& p : DrawSystem::Instance->placements())
            shot.push_back({p.graphic, p.screen.x, p.screen.y, p.screen.width, p.screen.height,
                            p.alpha, p.interactable, p.blocksRaycasts});
        return shot;
    }
    LaidOutScene scene;
};

TEST_P(LayoutChanges, ShowAtOnceAsAFreshPassPlacesThem) {
    const std::vector<Placed> before = Shot();
    ASSERT_EQ(Shot(), before) << "an unchanged scene keeps its placements";
    GetParam().apply(scene);
    const std::vector<Placed> after = Shot();
    // Guards the comparison below: a change that had no effect would let stale placements pass
    // unnoticed.
    EXPECT_NE(after, before) << "the change shows";
    scene.fresh->SetEnabled(false);  // a component leaving its slot: the next pass starts afresh
    scene.fresh->SetEnabled(true);
    EXPECT_EQ(after, Shot());
}

const LayoutChange kLayoutChanges[] = {
    {"Size",
     [](LaidOutScene& s) {
         s.a->GetComponent<RectTransform>()->sizeDelta = {120, 50};
     }},
    {"Anchors",
     [](LaidOutScene& s) {
         auto* r = s.a->GetComponent<RectTransform>();
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 0.5f};
     }},
    {"Pivot",
     [](LaidOutScene& s) {
         s.a->GetComponent<RectTransform>()->pivot = {1, 1};
     }},
    {"Position",
     [](LaidOutScene& s) {
         s.a->GetComponent<RectTransform>()->SetAnchoredPosition({30, -5});
     }},
    {"ParentScale",
     [](LaidOutScene& s) {
         s.panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
     }},
    {"GroupAlpha", [](LaidOutScene& s) { s.group->alpha = 0.5f; }},
    {"GroupInteractable", [](LaidOutScene& s) { s.group->interactable = false; }},
    {"GroupBlocksRaycasts", [](LaidOutScene& s) { s.group->blocksRaycasts = false; }},
    {"RaycasterOff",
     [](LaidOutScene& s) { s.canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
    {"ImageOff", [](LaidOutScene& s) { s.b->SetEnabled(false); }},
    {"ImageAdded",
     [](LaidOutScene& s) { UIBuilder::CreateImage("New", s.a->gameObject(), nullptr); }},
    {"SiblingOrder", [](LaidOutScene& s) { s.b->transform()->SetAsFirstSibling(); }},
    {"PlainParentHidden", [](LaidOutScene& s) { s.holder->SetActive(false); }},
    {"Reparented", [](LaidOutScene& s) { s.a->gameObject()->SetParent(s.holder, false); }},
    {"ScreenSize",
     [](LaidOutScene& s) {
         // The fit scale goes from 600 / 1280 = 0.469 to 800 / 1280 = 0.625, the smaller ratio
         // again.
         s.width = 600;
         s.height = 800;
     }},
    {"ReferenceResolution",
     [](LaidOutScene& s) {
         // The smaller ratio becomes 600 / 1920 = 0.3125 in place of 0.469.
         s.canvas->referenceResolution = {1080, 1920};
     }},
    {"CameraMoved",
     [](LaidOutScene& s) {
         // Reaches the world-space canvas: one unit to the right for the camera moves Score 100
         // pixels to the left.
         s.camera->transform()->SetPosition({1, 0, -10});
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutChanges, ::testing::ValuesIn(kLayoutChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Toffola::Platform
