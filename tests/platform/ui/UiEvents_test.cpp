/*
 * Drives buttons, toggles, dropdowns and scroll lists with injected pointer input and checks both
 * what they report and whether the pointer counts as being over the UI. Each press, move or
 * release takes effect in an engine frame, and positions are valid only after a frame has laid the
 * canvas out. The fixture's panel and button give the tests a control with bare panel around it
 * and bare screen beyond. The layout test at the end builds its own engine, since it varies the
 * screen size.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/support/UiFixture.h"

namespace Toffola::Platform {
namespace {

using Testing::UiFixture;

class UiEvents : public UiFixture {
  protected:
    UiEvents() {
        panel = UIBuilder::CreateImage("Panel", canvas, nullptr);
        // On the 720 by 1280 screen the panel spans x 160 to 560 and y 440 to 840, and the button
        // x 260 to 460 and y 600 to 680. The offsets used in the tests depend on these sizes.
        UIBuilder::Place(panel, {0.5f, 0.5f}, {400, 400});
        button = UIBuilder::CreateButton("Button", panel->gameObject(), nullptr, "Go");
        UIBuilder::Place(button, {0.5f, 0.5f}, {200, 80});
        button->onClick.Add([this] { ++clicks; });
    }
    Image* panel;
    Button* button;
    int clicks = 0;
};

TEST_F(UiEvents, PressAndReleaseOnAButtonClicksItOnce) {
    Click(button);
    EXPECT_EQ(clicks, 1);
    // A further frame without input must not repeat the click.
    engine.RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ReleasingElsewhereOrOnADisabledButtonDoesNotClick) {
    // Lays the canvas out first, because the centre is read here directly and not through the
    // Click overload that runs a frame itself.
    engine.RunFrame();
    Vector2 centre = CentreOf(button);
    Press(centre);
    // 150 to the right of the centre is x 510, past the button's edge at 460 but within the
    // panel's at 560.
    Release(centre + Vector2{150, 0});  // still on the panel, off the button
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    Click(centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, PointerOverAnyUiGraphicDoesNotReachTheBoard) {
    engine.RunFrame();
    Input::InjectPointerMove(CentreOf(panel) + Vector2{180, 180});  // panel corner, no control
    engine.RunFrame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Input::InjectPointerMove({10, 10});  // bare screen
    engine.RunFrame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiEvents, CanvasGroupGatesInteractionAndRaycasts) {
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click(button);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI())
        << "a non-interactable group still covers the board";
    // The group now lets the pointer through as well. The button still gets no click, but the
    // pointer no longer counts as over the UI.
    group->blocksRaycasts = false;
    Click(button);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiEvents, ADisabledRaycasterLetsPressesThroughToTheBoard) {
    auto* raycaster = canvas->AddComponent<GraphicRaycaster>();
    raycaster->SetEnabled(false);
    Click(button);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    raycaster->SetEnabled(true);
    Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, TheTopmostOfOverlappingControlsTakesTheClick) {
    // Created after the button under the same parent, so it lies on top, and at 300 by 100 it
    // covers the button completely.
    Button* cover = UIBuilder::CreateButton("Cover", panel->gameObject(), nullptr, "Cover");
    UIBuilder::Place(cover, {0.5f, 0.5f}, {300, 100});
    int coverClicks = 0;
    cover->onClick.Add([&] { ++coverClicks; });
    Click(button);
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(clicks, 0);
    // An inactive control no longer catches the pointer, so the same click reaches the button
    // below.
    cover->gameObject()->SetActive(false);
    Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ToggleFlipsAndShowsItsMark) {
    Toggle* toggle = UIBuilder::CreateToggle("Toggle", canvas, nullptr, nullptr, "Sound");
    UIBuilder::Place(toggle, {0.5f, 0.1f}, {300, 60});
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    Click(toggle);
    Click(toggle);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->graphic->enabled());
    // Changes the state and the mark without raising the event, so the list of seen values stays
    // at two.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->graphic->enabled());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiEvents, DropdownOpensAListAndAChoiceSetsTheValue) {
    Dropdown* dropdown = UIBuilder::CreateDropdown("Language", canvas, nullptr, nullptr,
                                                   {"English", "Italiano", "Deutsch"});
    UIBuilder::Place(dropdown, {0.5f, 0.9f}, {300, 60});
    std::vector<int> seen;
    dropdown->onValueChanged.Add([&](int v) { seen.push_back(v); });
    Click(dropdown);
    ASSERT_TRUE(dropdown->expanded());
    // The list came into being with the click, so it needs a frame of layout before the position
    // of a row can be read.
    engine.RunFrame();
    // Rows follow the order of the options, so child 2 is "Deutsch" and choosing it sets the value
    // 2.
    GameObject* third = dropdown->list()->GetChild(2);
    Click(third->GetComponent<RectTransform>()->screenCenter());
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->captionText->text, "Deutsch");
    Click(dropdown);
    ASSERT_TRUE(dropdown->expanded());
    Click(Vector2{5, 5});  // a press elsewhere closes the list and chooses nothing
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(UiEvents, DraggingAListScrollsItWithinItsEnds) {
    RectTransform* content = nullptr;
    // Overlaps the fixture's panel but is created later on the same canvas, so presses at its
    // centre go to the list.
    ScrollRect* list = UIBuilder::CreateScrollList("List", canvas, nullptr, &content);
    UIBuilder::Place(list, {0.5f, 0.5f}, {300, 400});
    content->sizeDelta = {0, 1000};  // 600 more than shows
    Button* row = UIBuilder::CreateButton("Row", content->gameObject(), nullptr, "Row");
    UIBuilder::Place(row, {0.5f, 1}, {280, 80});
    int rowClicks = 0;
    row->onClick.Add([&] { ++rowClicks; });
    engine.RunFrame();
    Vector2 start = CentreOf(list);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
    Press(start);
    // The move gets a frame of its own between press and release, which makes the gesture a drag.
    Input::InjectPointerMove(start + Vector2{0, 150});
    engine.RunFrame();
    Release(start + Vector2{0, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
    // Position 1 is the top and 0 the bottom. Content moved up by 150 of the 600 hidden units
    // gives 1 - 150/600 = 0.75.
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.75f);
    Press(start);
    Input::InjectPointerMove(start + Vector2{0, 2000});
    engine.RunFrame();
    Release(start + Vector2{0, 2000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600) << "kept at the bottom end";
    // The drag left the content at its bottom end with the row scrolled out of view, so the list
    // returns to the top before the row is clicked.
    list->SetVerticalNormalizedPosition(1);
    Click(row);
    EXPECT_EQ(rowClicks, 1) << "a press without a drag still clicks a row";
}

// The scale is the smaller of width/720 and height/1280. For 1280 by 720 that is 720/1280 =
// 0.5625, and for 360 by 800 it is 360/720 = 0.5.
struct ScreenCase {
    int width, height;
    float scale;
    Rect box;  // a 100 x 50 box anchored 10 units in from the top-right corner
};

class CanvasLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasLayout, AnchorsFollowTheScreenInBothOrientations) {
    const ScreenCase& c = GetParam();
    Engine engine;
    engine.SetRenderer(std::make_unique<NullRenderer>(c.width, c.height));
    Canvas* canvas = UIBuilder::CreateCanvas("Canvas");
    RectTransform* box = UIBuilder::CreateRect("Box", canvas->gameObject());
    // Both the size and the inset are in canvas units and grow with the scale. At 1080 by 1920 the
    // left edge is 1080 - (10 + 100) * 1.5 = 915 and the bottom edge 1920 - (10 + 50) * 1.5 =
    // 1830.
    box->Anchor({1, 1}, {100, 50}, {-10, -10});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    Rect r = box->screenRect();
    EXPECT_NEAR(r.x, c.box.x, 0.01f);
    EXPECT_NEAR(r.y, c.box.y, 0.01f);
    EXPECT_NEAR(r.width, c.box.width, 0.01f);
    EXPECT_NEAR(r.height, c.box.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasLayout,
    ::testing::Values(ScreenCase{720, 1280, 1, {610, 1220, 100, 50}},
                      ScreenCase{1080, 1920, 1.5f, {915, 1830, 150, 75}},
                      ScreenCase{
                          1280, 720, 0.5625f, {1280 - 61.875f, 720 - 33.75f, 56.25f, 28.125f}},
                      ScreenCase{360, 800, 0.5f, {305, 770, 50, 25}}));

}  // namespace
}  // namespace Toffola::Platform
