/*
 * Fits the level's cards, boost buttons and camera to the window and the active field. LateUpdate
 * compares the window size, the field's extent and the set of active buttons with those applied
 * last, and recomputes `layout` and places cards and buttons only when one of them differs. The
 * camera's zoom and height, and the objects that follow the view, are brought up to date on the
 * other frames too, because the camera can move while those inputs stay the same. These later
 * steps read `layout`, so it has to be computed before them.
 */
#include "scenes/LevelScreenFitter.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scenes {

using Platform::Rect;
using Platform::RectTransform;
using Platform::Vector2;

namespace {

// Puts a box of canvas units, measured from the canvas's bottom left, on `rect`.
void Put(RectTransform& rect, const Rect& box) {
    // With anchors and pivot in the bottom left corner, the anchored position is the box's own
    // corner and sizeDelta its full size, so layout numbers go in unconverted.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = box.size();
    rect.SetAnchoredPosition(box.position());
}

constexpr float kButton = 100;
constexpr float kRowGap = 20;   // between the buttons of the portrait row
constexpr float kGridGap = 10;  // between the buttons of the landscape grid
constexpr int kGridColumns = 3;

}  // namespace

void LevelScreenFitter::LateUpdate() {
    auto* engine = Platform::Engine::Current();
    auto* controller = GetComponent<Scripts::Level::LevelManager>();
    if (!engine || !controller) return;
    const Vector2 size{static_cast<float>(engine->renderer().screenWidth()),
                       static_cast<float>(engine->renderer().screenHeight())};
    Scripts::Level::FieldBoard* field = controller->field();
    // Before a field exists the board of the level's first field is what the screen makes
    // room for.
    const auto* data = field ? &field->fieldData : nullptr;
    const float square = controller->squareWidth;
    const Vector2 extent = data ? Vector2{data->maxCols * square, data->maxRows * square}
                                : Vector2{9 * square, 9 * square};
    // The screen is placed again when the window or the field changes, or a boost button
    // comes or goes (the level's kind of limit shows one of the two extra boosts).
    unsigned shown = 0;
    // Bit i stands for button i: buttons 0, 2 and 3 give 1 + 4 + 8 = 13. Swapping one boost for
    // another keeps the count but changes the mask.
    for (std::size_t i = 0; i < screen.buttons.size(); ++i)
        if (RectTransform* b = screen.buttons[i].Get(); b && b->gameObject()->activeSelf())
            shown |= 1u << i;
    if (!placed_ || size != placedSize_ || extent != placedExtent_ || shown != placedButtons_) {
        layout = LevelScreenLayout::Compute(size, extent);
        PlaceCards();
        ArrangeButtons();
        placed_ = true;
        placedSize_ = size;
        placedExtent_ = extent;
        placedButtons_ = shown;
    }

    Platform::Camera* camera = GetComponent<Platform::Camera>();
    if (field && camera) {
        // The field's centre goes to the board's; its columns are centred already by the
        // controller's camera flight, which this leaves alone.
        const float ppu = layout.pixelsPerUnit;
        // The orthographic size is half the view's height in world units: 1280 pixels at 64 per
        // unit give 10.
        camera->orthographicSize = size.y / (2 * ppu);
        const Vector2 centre = field->GetPosition();
        const auto at = transform()->position();
        // A board centred at 704 of 1280 pixels lies 64 above the middle; at 64 pixels per unit
        // the camera goes 1 unit below the field's centre.
        const float y = centre.y - (layout.board.center().y - size.y / 2) / ppu;
        if (at.y != y) transform()->SetPosition({at.x, y, at.z});
    }
    // Comes last, as it reads the camera size and position set just above.
    FollowCamera();
}

void LevelScreenFitter::PlaceCards() {
    for (const auto& canvas : screen.canvases)
        if (canvas) canvas->referenceResolution = layout.reference;
    for (std::size_t i = 0; i < screen.cards.size(); ++i) {
        if (RectTransform* card = screen.cards[i].Get()) Put(*card, layout.cards[i]);
        if (Platform::CanvasGroup* group = screen.groups[i].Get()) {
            group->alpha = layout.cardsShown ? 1.0f : 0.0f;
            // Hidden cards stay active objects, so they must also stop taking touches.
            group->interactable = group->blocksRaycasts = layout.cardsShown;
        }
    }
    // The banners and the tutorial's caption are hidden with the cards, too small to read.
    auto show = [this](RectTransform& rect) {
        if (auto* group = rect.GetComponent<Platform::CanvasGroup>())
            group->alpha = layout.cardsShown ? 1.0f : 0.0f;
    };
    if (RectTransform* banners = screen.banners.Get()) {
        // `board` is in screen pixels while the cards are in canvas units, hence the conversion
        // here only.
        Put(*banners, layout.ToCanvas(layout.board));
        show(*banners);
    }
    if (RectTransform* caption = screen.caption.Get()) {
        Put(*caption, layout.cards[LevelScreenLayout::Boosts]);
        show(*caption);
    }
}

void LevelScreenFitter::ArrangeButtons() {
    // The active buttons are counted first because centring needs the total.
    int n = 0;
    for (const auto& ref : screen.buttons)
        if (RectTransform* button = ref.Get(); button && button->gameObject()->activeSelf()) ++n;
    const Rect card = layout.cards[LevelScreenLayout::Boosts];
    int i = -1;
    for (const auto& ref : screen.buttons) {
        RectTransform* button = ref.Get();
        if (!button || !button->gameObject()->activeSelf()) continue;
        ++i;
        Vector2 at;
        if (!layout.landscape) {
            // Five buttons make 5 * 100 + 4 * 20 = 580, so in the 700 wide card the row starts at
            // 60.
            const float row = n * kButton + (n - 1) * kRowGap;
            at = {(card.width - row) / 2 + i * (kButton + kRowGap), (card.height - kButton) / 2};
        } else {
            const int column = i % kGridColumns, line = i / kGridColumns;
            const int inLine = std::min(kGridColumns, n - line * kGridColumns);
            const float row = inLine * kButton + (inLine - 1) * kGridGap;
            const int lines = (n + kGridColumns - 1) / kGridColumns;
            const float height = lines * kButton + (lines - 1) * kGridGap;
            const float top = (card.height + height) / 2 - kButton;
            at = {(card.width - row) / 2 + column * (kButton + kGridGap),
                  top - line * (kButton + kGridGap)};
        }
        Put(*button, {at.x, at.y, kButton, kButton});
    }
}

void LevelScreenFitter::FollowCamera() {
    Platform::Camera* camera = GetComponent<Platform::Camera>();
    if (!camera) return;
    const auto view = transform()->position();
    if (Platform::GameObject* dim = screen.dim.Get(); dim && dim->activeInHierarchy()) {
        auto* shade = dim->GetComponent<Platform::SpriteRenderer>();
        const Vector2 sprite = shade && shade->sprite ? shade->sprite->size() : Vector2{1, 1};
        // The view is twice the orthographic size high, so 2.2 leaves a tenth to spare.
        const float h = 2.2f * camera->orthographicSize, w = h * camera->aspect();
        dim->transform()->SetPosition({view.x, view.y, 0});
        dim->transform()->SetLocalScale(
            {w / std::max(sprite.x, 1e-3f), h / std::max(sprite.y, 1e-3f), 1});
    }
    Platform::GameObject* anchor = screen.movesAnchor.Get();
    Platform::GameObject* label = screen.limitLabel.Get();
    auto* rect = label ? label->GetComponent<RectTransform>() : nullptr;
    // Until the label is laid out its screen centre means nothing, so the anchor waits.
    if (anchor && rect && rect->laidOut()) {
        const Vector2 c = rect->screenCenter();
        const auto world = camera->ScreenToWorldPoint({c.x, c.y, 0});
        const Platform::Vector3 to{world.x, world.y, 0};
        if (anchor->transform()->position() != to) anchor->transform()->SetPosition(to);
    }
}

}  // namespace Toffola::Scenes
