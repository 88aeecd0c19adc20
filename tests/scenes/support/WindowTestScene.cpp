/*
 * Fills a scene with a fixed 9 by 9 board and a canvas of working controls. BuildBoard makes the
 * camera and the board, choosing each cell's content by arithmetic on its column and row, so that
 * every run gives the same picture. Build then adds the UI and stores references to the controls
 * for its callers. Two behaviours adapt the result to the window's shape: one frames the board
 * between the bars, the other shows or hides the ranking list.
 */
#include "tests/scenes/support/WindowTestScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/LineRenderer.h"
#include "platform/draw/ParticleSystem.h"
#include "platform/draw/SpriteMask.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace Toffola::Testing {

using namespace Platform;

namespace {

constexpr int kCols = 9;
constexpr int kRows = 9;
// Distance between the centres of neighbouring cells, in world units. FitBoard and BuildBoard both
// use it, so the camera follows a change of cell size.
constexpr float kStep = 1.2f;

// Keeps the board in view between the top bar and the controls at any window shape.
class FitBoard : public Behaviour {
  public:
    // Works out the pixels per world unit at which the board fits both the free height and the
    // width, and takes the smaller. At 720 by 1280 the shape gives w 562.5 and s 0.78; 609 of the
    // 1000 stay free, which allows 54.9 by height but 50.2 by width, so 50.2 wins and the
    // orthographic size is 9.96.
    void LateUpdate() override {
        Camera* camera = GetComponent<Camera>();
        float w = camera->aspect() * 1000, h = 1000;  // any screen of that shape
        float s = std::min(w / 720, h / 1280);        // the canvas scale
        // Canvas units kept for the bars: the top one needs 150 plus an 8 offset, the controls 300
        // plus 10. Making either bar taller in Build means raising these too.
        float top = 170 * s, bottom = 330 * s, free = h - top - bottom;
        float ppu = std::min(free / (kRows * kStep + 0.3f), w / (kCols * kStep + 0.4f));
        camera->orthographicSize = h / (2 * ppu);
        float boardCentre = -0.4f;
        // Shifts the camera so the board's centre lands in the middle of the free strip, not of
        // the window. In the same example that middle is 62.5 above the screen's, so the camera
        // drops by 62.5 / 50.2 = 1.24 units.
        transform()->SetPosition({0, boardCentre - (bottom + free / 2 - h / 2) / ppu, -10});
    }
};

// The ranking list shows beside the board when the window is wide; in portrait it has no room.
class ShowWhenWide : public Behaviour {
  public:
    Ref<GameObject> target;
    void LateUpdate() override {
        Camera* camera = Camera::main();
        if (GameObject* t = target.Get(); t != nullptr && camera != nullptr) {
            // A square window counts as narrow.
            bool wide = camera->aspect() > 1.0f;
            if (t->activeSelf() != wide) t->SetActive(wide);
        }
    }
};

// Makes a child object with a sprite; the position is local to the parent. The renderer is
// returned so that callers can hang further objects on it, as the bomb timer does.
SpriteRenderer* Sprite(GameObject* parent, const std::string& name, const SpritePtr& sprite,
                       Vector3 position, const std::string& layer, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->SetSortingLayerName(layer);
    renderer->sortingOrder = order;
    return renderer;
}

// Picks an item from the cell's position alone. Multiplying by 7 and 5 modulo 23 scatters the
// special items: column 3, row 1 gives 26 % 23 = 3, a horizontal stripe. Values of k with no case
// of their own fall through to a plain coloured item.
std::string ItemAt(int col, int row) {
    int color = (col * 2 + row * 3 + (col * row) % 4) % Scenes::GameArt::kColors;
    int k = (col * 7 + row * 5) % 23;
    if (k == 3) return Scenes::GameArt::ItemSpriteName("striped_h", color);
    if (k == 7) return Scenes::GameArt::ItemSpriteName("striped_v", color);
    if (k == 11) return Scenes::GameArt::ItemSpriteName("package", color);
    if (k == 15) return Scenes::GameArt::ItemSpriteName("marmalade", color);
    if (k == 19) return Scenes::GameArt::ItemSpriteName("timebomb", color);
    if (k == 21) return row % 2 == 0 ? "item_multicolor" : "item_spiral";
    if (k == 13 && row == 0) return "ingredient_" + std::to_string(col % 2);
    return "item_" + std::to_string(color);
}

// Names the layer of a cell, or returns an empty string for none. Row 0 is the top, so these fill
// the three lowest rows; columns 6 to 8 of row 7 get SolidBlock_1 to SolidBlock_3. BuildBoard
// tests the start of these names, so a renamed layer needs its prefix changed there.
std::string LayerAt(int col, int row) {
    if (row == 8) return "SugarSquare_" + std::to_string(1 + col % 3);
    if (row == 7 && col < 3) return "JellyBlock_" + std::to_string(1 + col);
    if (row == 7 && col > 5) return "SolidBlock_" + std::to_string(col - 5);
    if (row == 6 && col == 4) return "WireBlock_1";
    if (row == 6 && col == 0) return "ThrivingBlock_1";
    if (row == 6 && col == 8) return "UndestrBlock_1";
    return {};
}

void BuildBoard(Scenes::GameArt& art) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::FromBytes(58, 36, 98);
    // FitBoard uses the Camera on its own object without a check, so both must be on this one.
    cam->AddComponent<FitBoard>();

    GameObject* field = GameObject::Create("FieldBoard");
    // The first cell's centre is at x -4.8. The field itself sits 0.4 low, which top includes;
    // adding 0.4 back in each local position cancels it, so rows run from 4.8 down to -4.8.
    float left = -(kCols - 1) * kStep / 2, top = (kRows - 1) * kStep / 2 - 0.4f;
    field->transform()->SetPosition({0, -0.4f, 0});
    auto* mask = field->AddComponent<SpriteMask>();
    // Covers exactly the grid: from -5.4, half a cell outside the first centres, over 10.8 units
    // each way.
    mask->area = Rect(left - kStep / 2, -(kRows * kStep) / 2, kCols * kStep, kRows * kStep);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            Vector3 at{left + col * kStep, top - row * kStep + 0.4f, 0};
            Sprite(field, "Square", art.Get((col + row) % 2 == 0 ? "square_0" : "square_1"), at,
                   "Default", 0);
            std::string layer = LayerAt(col, row);
            // A search that may only match at position 0 is a prefix test. These three kinds fill
            // their cell, so no item is placed there.
            bool blocked = layer.rfind("Solid", 0) == 0 || layer.rfind("Thriving", 0) == 0 ||
                           layer.rfind("Undestr", 0) == 0;
            // Draw order within a cell: square 0, layer 1, item 2. Wire is held back until after
            // the item because it lies over it, at order 5.
            if (!layer.empty() && layer.rfind("Wire", 0) != 0)
                Sprite(field, layer, art.Get(layer), at, "Default", 1);
            if (!blocked) {
                std::string item = ItemAt(col, row);
                SpriteRenderer* sprite =
                    Sprite(field, "Item", art.Get(item), at, row == 0 ? "Item mask" : "Item", 2);
                if (item.find("timebomb") != std::string::npos) {  // the bomb's moves left
                    auto* timer =
                        GameObject::Create("Timer", sprite->gameObject())->AddComponent<TextMesh>();
                    // Column 6 of the top row holds a bomb and shows 3 + 6 % 5 = 4.
                    timer->text = std::to_string(3 + col % 5);
                    timer->characterSize = 0.32f;
                    timer->SetSortingLayerName("Item");
                    timer->sortingOrder = 3;
                }
            }
            if (!layer.empty() && layer.rfind("Wire", 0) == 0)
                Sprite(field, layer, art.Get(layer), at, "Item", 5);
        }
    }
    // Half rows put a sprite on the edge between two cells: 3.5 is the line between rows 3 and 4,
    // at local y 0.6.
    for (int col = 2; col < 5; ++col)
        Sprite(field, "Border", art.Get("border_h"),
               {left + col * kStep, top - 3.5f * kStep + 0.4f, 0}, "Item", 6);
    Sprite(field, "TeleportEnter", art.Get("teleport_enter"),
           {left + 6 * kStep, top - 4.5f * kStep + 0.4f, 0}, "Item", 6);
    Sprite(field, "TeleportExit", art.Get("teleport_exit"),
           {left + 6 * kStep, top - 1.5f * kStep + 0.4f, 0}, "Item", 6);

    GameObject* hint = GameObject::Create("HintLine", field);
    auto* line = hint->AddComponent<LineRenderer>();
    // Runs along row 2 from column 1 to column 3, thinning towards its end.
    line->positions = {{left + 1 * kStep, top - 2 * kStep + 0.4f, 0},
                       {left + 3 * kStep, top - 2 * kStep + 0.4f, 0}};
    line->startWidth = 0.12f;
    line->endWidth = 0.04f;
    line->startColor = Color(1, 1, 1, 0.9f);
    line->endColor = Color(1, 0.9f, 0.3f, 0.6f);
    line->SetSortingLayerName("UI");

    GameObject* sparks = GameObject::Create("Sparks", field);
    // Column 4, row 4 is the middle cell, local position 0, 0.
    sparks->transform()->SetLocalPosition({left + 4 * kStep, top - 4 * kStep + 0.4f, 0});
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->sprite = art.Get("particle_star");
    particles->loop = true;
    particles->emissionRate = 30;
    particles->startColor = Color::FromBytes(255, 236, 140);
    particles->SetSortingLayerName("UI");
}

}  // namespace

// Meant for one call on each object: the references at the end are overwritten, and the click
// count is not reset.
void WindowTestScene::Build(Scenes::GameArt& art) {
    BuildBoard(art);
    Canvas* canvas = UIBuilder::CreateCanvas("Canvas", 0);
    GameObject* root = canvas->gameObject();

    // Top bar: level, score with stars, moves.
    Image* bar = UIBuilder::CreateImage("TopBar", root, art.Get("panel"), Image::Type::Sliced);
    UIBuilder::Place(bar, {0.5f, 1}, {700, 150}, {0, -8});
    Text* level = UIBuilder::CreateText("Level", bar->gameObject(), "<b>Level 12</b>", 30,
                                        Color::FromBytes(120, 60, 30));
    UIBuilder::Place(level, {0, 1}, {220, 50}, {24, -16});
    level->alignment = TextAnchor::UpperLeft;
    Text* score = UIBuilder::CreateText("Score", bar->gameObject(),
                                        "Score <b><color=#e8413c>1 250</color></b>", 32,
                                        Color::FromBytes(74, 46, 34));
    UIBuilder::Place(score, {0.5f, 1}, {300, 50}, {0, -18});
    for (int i = 0; i < 3; ++i) {
        Image* star = UIBuilder::CreateImage("Star", bar->gameObject(),
                                             art.Get(i < 2 ? "star_on" : "star_off"));
        // Stars at x -60, 0 and 60; the first two are lit.
        UIBuilder::Place(star, {0.5f, 0}, {52, 52}, {-60.0f + 60 * i, 20});
    }
    Text* moves =
        UIBuilder::CreateText("Limit", bar->gameObject(), "Moves\n<size=48><b>25</b></size>", 26,
                              Color::FromBytes(58, 120, 200));
    UIBuilder::Place(moves, {1, 0.5f}, {160, 120}, {-20, 0});

    // Controls panel.
    Image* panel = UIBuilder::CreateImage("Controls", root, art.Get("panel"), Image::Type::Sliced);
    UIBuilder::Place(panel, {0.5f, 0}, {700, 300}, {0, 10});
    Button* play =
        UIBuilder::CreateButton("PlayButton", panel->gameObject(), art.Get("button_green"), "Play");
    UIBuilder::Place(play, {0, 1}, {210, 80}, {24, -24});
    Text* clicksText = UIBuilder::CreateText("Clicks", panel->gameObject(), "Clicks: 0", 26,
                                             Color::FromBytes(74, 46, 34));
    UIBuilder::Place(clicksText, {0, 1}, {210, 40}, {24, -110});
    // The handler holds a pointer to this object, which must therefore stay alive and in place
    // while the button can be clicked. The count rises even if the label is gone.
    play->onClick.Add([this] {
        ++clicks;
        if (Text* label = clicksLabel.Get())
            label->text = "Clicks: <b>" + std::to_string(clicks) + "</b>";
    });
    InputField* name = UIBuilder::CreateInputField("NameField", panel->gameObject(),
                                                   art.Get("input_field"), "Your name");
    UIBuilder::Place(name, {1, 1}, {430, 64}, {-24, -24});
    name->characterLimit = 16;
    InputField* password =
        UIBuilder::CreateInputField("PasswordField", panel->gameObject(), art.Get("input_field"),
                                    "Password", 30, InputField::ContentType::Password);
    UIBuilder::Place(password, {1, 1}, {430, 64}, {-24, -100});
    Toggle* sound = UIBuilder::CreateToggle("SoundToggle", panel->gameObject(),
                                            art.Get("toggle_off"), art.Get("toggle_on"), "Sound");
    UIBuilder::Place(sound, {0, 0}, {210, 56}, {24, 24});
    sound->SetIsOnWithoutNotify(true);
    Dropdown* language =
        UIBuilder::CreateDropdown("LanguageDropdown", panel->gameObject(), art.Get("input_field"),
                                  art.Get("dropdown_arrow"), {"English", "Italiano", "Deutsch"});
    UIBuilder::Place(language, {1, 0}, {260, 64}, {-24, 24});
    Button* close =
        UIBuilder::CreateButton("Close", panel->gameObject(), art.Get("button_red"), "Quit", 28);
    // Sits left of the language list, which takes 24 + 260 = 284 units from the right edge; 300
    // leaves a gap of 16.
    UIBuilder::Place(close, {1, 0}, {150, 64}, {-300, 24});

    // A ranking list at the side.
    RectTransform* content = nullptr;
    ScrollRect* ranking = UIBuilder::CreateScrollList("Ranking", root, art.Get("panel"), &content);
    UIBuilder::Place(ranking, {1, 0.5f}, {300, 600}, {-20, 0});
    // Twelve rows of 52 plus 30 of padding make 654, more than the list's height of 600, so there
    // is something to scroll.
    content->sizeDelta = {0, 12 * 52.0f + 30};
    for (int i = 0; i < 12; ++i) {
        Text* row =
            UIBuilder::CreateText("Row", content->gameObject(),
                                  "<b>" + std::to_string(i + 1) + ".</b> Player" +
                                      std::to_string(i + 1) + "  " + std::to_string(9800 - 640 * i),
                                  22, Color::FromBytes(74, 46, 34), TextAnchor::MiddleLeft);
        // Anchored to both ends of the top edge, a row takes the content's width less 36. Rows are
        // 48 high at a pitch of 52, so the last starts at -588 and ends at -636, inside the 654.
        row->GetComponent<RectTransform>()->anchorMin = {0, 1};
        row->GetComponent<RectTransform>()->anchorMax = {1, 1};
        row->GetComponent<RectTransform>()->pivot = {0.5f, 1};
        row->GetComponent<RectTransform>()->sizeDelta = {-36, 48};
        row->GetComponent<RectTransform>()->SetAnchoredPosition({0, -16.0f - 52 * i});
    }
    // Placed on the canvas root and not on the list, so that hiding the list does not switch off
    // the behaviour that has to show it again.
    root->AddComponent<ShowWhenWide>()->target = ranking->gameObject();

    // The click handler finds its label through clicksLabel, so that reference has to be set
    // before the first click.
    playButton = play;
    clicksLabel = clicksText;
    nameField = name;
    passwordField = password;
    soundToggle = sound;
    languageDropdown = language;
    rankingList = ranking;
}

}  // namespace Toffola::Testing
