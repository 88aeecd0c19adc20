/*
 * Checks the level screen's arrangement twice over one table of window sizes. The first pass is
 * plain arithmetic: LevelScreenLayout::Compute gets a screen and a field size, and the returned
 * rectangles are compared. The second builds the game scene on a null renderer of that size, plays
 * a level up to its first move and measures what the camera and the cards really show. Both take
 * cardsShown from the table as the expected answer, so a changed row moves both suites together.
 */
#include "scenes/LevelScreenLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "board/FieldBoard.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NullRenderer.h"
#include "platform/draw/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameSceneBuilder.h"
#include "tests/scenes/support/ShippedSceneTest.h"

namespace Toffola::Scenes {
namespace {

using Platform::Rect;
using Platform::Vector2;

struct SizeCase {
    // Also becomes the suffix of the test's name, so gtest needs it unique and made of letters,
    // digits or underscores.
    const char* name;
    int width, height;
    bool cardsShown;
    // Compared only in the Compute pass, for a square field with its cards shown; in the other
    // rows the value has no effect. It is not simply width over height: 1024 x 768 is expected to
    // be false.
    bool landscape;
};

// gtest finds this by argument-dependent lookup, so it must stay in SizeCase's namespace; without
// it a failure prints the struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Window sizes a player may give the window: phones and desktops either way round, a square,
// slivers and strips, a postage stamp.
const SizeCase kSizes[] = {
    {"Portrait720x1280", 720, 1280, true, false}, {"Portrait540x960", 540, 960, true, false},
    {"Landscape1280x720", 1280, 720, true, true}, {"Landscape1920x1080", 1920, 1080, true, true},
    {"Desktop1024x768", 1024, 768, true, false},  {"Square800x800", 800, 800, true, false},
    {"Small360x640", 360, 640, true, false},      {"Sliver120x1000", 120, 1000, false, false},
    {"Strip2400x140", 2400, 140, false, false},   {"WideStrip1600x400", 1600, 400, false, false},
    {"Stamp40x30", 40, 30, false, false},
};

// The fields of the shipped levels are 9 x 9 at most; smaller and unequal ones are laid out too.
const Vector2 kFields[] = {{10.8f, 10.8f}, {6.0f, 10.8f}, {10.8f, 4.8f}};

// Each edge may stick out by a hundredth of a unit, which absorbs float rounding: an inner edge at
// -0.005 still counts as inside an outer edge at 0.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.01f;
    return inner.xMin() >= outer.xMin() - e && inner.yMin() >= outer.yMin() - e &&
           inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}

class LayoutSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(LayoutSizes, KeepTheBoardWholeAndTheCardsReadableOrHiddenNeverOverIt) {
    const SizeCase& c = GetParam();
    const Rect screen(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    for (const Vector2 field : kFields) {
        const auto l = LevelScreenLayout::Compute(screen.size(), field);
        SCOPED_TRACE(testing::Message() << "field " << field.x << " x " << field.y);
        EXPECT_EQ(l.cardsShown, c.cardsShown);
        // The arrangement follows the field's shape too; a square field's is the screen's.
        if (c.cardsShown && field.x == field.y) {
            EXPECT_EQ(l.landscape, c.landscape);
        }
        // The whole field, at its own aspect, within the room and the screen.
        EXPECT_TRUE(Inside(l.board, l.room));
        EXPECT_TRUE(Inside(l.board, screen));
        // One scale serves both axes, which is what keeps the field's aspect: at 50 pixels per
        // unit a 10.8 x 4.8 field must come out as 540 x 240.
        EXPECT_NEAR(l.board.width, field.x * l.pixelsPerUnit, 0.01f);
        EXPECT_NEAR(l.board.height, field.y * l.pixelsPerUnit, 0.01f);
        EXPECT_GT(l.pixelsPerUnit, 0.0f);
        // With the cards hidden their rectangles and the canvas scale carry no promise, so nothing
        // more is checked for this field.
        if (!l.cardsShown) continue;
        EXPECT_GE(l.canvasScale * LevelScreenLayout::kSmallestText,
                  LevelScreenLayout::kReadablePixels);
        for (const Rect& card : l.cards) {
            // Cards are laid out in canvas units while the board, the room and the screen are in
            // pixels, so they are converted before any comparison.
            const Rect onScreen = l.ToScreen(card);
            EXPECT_TRUE(Inside(onScreen, screen));
            EXPECT_FALSE(onScreen.Overlaps(l.board));
            EXPECT_FALSE(onScreen.Overlaps(l.room));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutSizes, testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelScreenLayout, LandscapeGivesTheBoardMoreRoomOnAWideScreenAndPortraitOnATallOne) {
    const Vector2 field{10.8f, 10.8f};
    const auto wide = LevelScreenLayout::Compute({1280, 720}, field);
    const auto tall = LevelScreenLayout::Compute({720, 1280}, field);
    EXPECT_TRUE(wide.landscape);
    EXPECT_FALSE(tall.landscape);
    // Either way the board is as tall (or as wide) as the room allows, less its margin.
    const float margin = 2 * LevelScreenLayout::kFieldMargin;
    // The margin is in field units, one on each side, and needs pixelsPerUnit to become pixels.
    // Height is the side that limits the board on the wide screen and width on the tall one, so
    // only that side is compared.
    EXPECT_NEAR(wide.board.height, wide.room.height - margin * wide.pixelsPerUnit, 0.5f);
    EXPECT_NEAR(tall.board.width, tall.room.width - margin * tall.pixelsPerUnit, 0.5f);
}

// The real scene, headless, at each window size: the level screen fitter points the camera and
// places the cards as the layout says; every shown label is big enough to read.
class SceneSizes : public Testing::ShippedSceneTest<testing::TestWithParam<SizeCase>> {};

TEST_P(SceneSizes, TheFieldShowsWholeInTheRoomTheCardsLeave) {
    const SizeCase& c = GetParam();
    Platform::Engine engine;
    // Casting to a reference throws if the engine's default renderer is ever not the null one,
    // rather than going on with a wrong size.
    auto& screen = dynamic_cast<Platform::NullRenderer&>(engine.renderer());
    screen.SetSize(c.width, c.height);
    auto built = GameSceneBuilder::Build({});
    GameSceneBuilder::OpenLevel(7);
    ASSERT_TRUE(engine.RunUntil(
        [&] { return built.controller->gameStatus() == Scripts::Level::GameState::Playing; },
        30.0));
    engine.RunFrame();
    Scripts::Level::FieldBoard* field = built.controller->field();
    ASSERT_NE(field, nullptr);
    // The field's squares as the camera shows them.
    auto* camera = Platform::Camera::main();
    const Vector2 centre = field->GetPosition();
    // The field's position is taken as its centre, so half extents reach its edges: 9 columns of
    // 1.2 units give 5.4 either way.
    const float halfW = field->fieldData.maxCols * field->squareWidth / 2;
    const float halfH = field->fieldData.maxRows * field->squareHeight / 2;
    const auto a = camera->WorldToScreenPoint({centre.x - halfW, centre.y - halfH, 0});
    const auto b = camera->WorldToScreenPoint({centre.x + halfW, centre.y + halfH, 0});
    // The corner with the smaller world coordinates supplies the minima, which relies on screen x
    // and y growing in the same direction as the world's.
    const Rect shown = Rect::MinMaxRect(a.x, a.y, b.x, b.y);
    const Rect window(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    EXPECT_TRUE(Inside(shown, window))
        << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    // Fitting inside the window alone would also pass for a tiny field. At 720 x 1280 it must be
    // wider than 360 pixels.
    EXPECT_GT(shown.width, 0.5f * std::min(window.width, window.height));
    int cards = 0;
    for (const char* name : {"LimitCard", "ScoreCard", "TargetCard", "BoostCard"}) {
        auto* card = Platform::GameObject::Find(name);
        ASSERT_NE(card, nullptr) << name;
        // Hiding is read from the group's alpha, not from the object's absence: the card must be
        // found at the sizes that hide it too.
        const bool visible = card->GetComponent<Platform::CanvasGroup>()->alpha > 0;
        EXPECT_EQ(visible, c.cardsShown) << name;
        if (!visible) continue;
        ++cards;
        const Rect box = card->GetComponent<Platform::RectTransform>()->screenRect();
        EXPECT_TRUE(Inside(box, window)) << name;
        EXPECT_FALSE(box.Overlaps(shown)) << name;
        for (auto* label : card->GetComponentsInChildren<Platform::Text>()) {
            // Pixels per canvas unit, taken from the label's own box: one 40 units high that
            // covers 20 pixels has a scale of 0.5, so a font size of 30 reads as 15 pixels.
            const float scale =
                label->GetComponent<Platform::RectTransform>()->screenRect().height /
                label->GetComponent<Platform::RectTransform>()->size().y;
            EXPECT_GE(label->fontSize * scale, LevelScreenLayout::kReadablePixels)
                << name << "/" << label->gameObject()->name;
        }
    }
    EXPECT_EQ(cards, c.cardsShown ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SceneSizes, testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Toffola::Scenes
