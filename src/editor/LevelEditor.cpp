/*
 * Runs the level editor's screen: keys, painting on the board, the panel of buttons and the bot's
 * progress. Input and button handlers change the tool or the level in the session; level changes
 * end in a commit, which raises the document's version. LateUpdate compares that version with the
 * one last shown and redraws the board and the whole panel when they differ, or when a redraw was
 * asked for. A drag is the exception to committing at once: its cells are changed in place and
 * committed together on release. The level object is replaced by each commit, so handlers look it
 * up through the session when they run.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "board/BlockKind.h"
#include "board/BlockKinds.h"
#include "board/LevelRecord.h"
#include "editor/EditorSession.h"
#include "editor/PlayTest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/GameArt.h"

namespace Toffola::Editor {

using Platform::Color;
using Platform::GameObject;
using Platform::KeyCode;
using Platform::UIBuilder;
using Platform::Vector2;
using Platform::Vector3;
using Scripts::Items::ItemsTypes;
using Scripts::Level::IntVector2;
using Scripts::Level::LevelData;
using Scripts::Level::SquareTypes;
using Kind = EditTool::Kind;

namespace {

const Color kInk = Color::FromBytes(74, 46, 34);
const Color kHighlight = Color::FromBytes(255, 214, 40);

// Places the panel's parts by their top-left corner, in canvas units from the panel's.
class PanelParts {
  public:
    // Keeps only a reference to the art, so an instance is meant for the length of one panel
    // build.
    PanelParts(const Scenes::GameArt& art, GameObject* parent) : art_(art), parent_(parent) {}

    Platform::Button* Button(const std::string& name, const std::string& label,
                             const std::string& face, float x, float y, float w, float h,
                             std::function<void()> onClick, bool selected = false,
                             int fontSize = 18) const {
        // The highlight is created before the button so that the button lies over it and only the
        // rim shows.
        if (selected) Highlight(x, y, w, h);
        auto* button = UIBuilder::CreateButton(name, parent_, art_.Get(face), label, fontSize);
        // Positions here count downwards from the top, while the canvas counts upwards, hence the
        // minus sign.
        UIBuilder::Place(button, {0, 1}, {w, h}, {x, -y});
        if (auto* text = button->GetComponentInChildren<Platform::Text>()) text->bold = true;
        button->onClick.Add(std::move(onClick));
        return button;
    }
    // A button showing a picture of the game (a square kind, an item).
    Platform::Button* Picture(const std::string& name, const std::string& picture, float x, float y,
                              float size, std::function<void()> onClick, bool selected) const {
        auto* button =
            Button(name, "", "button_grey", x, y, size, size, std::move(onClick), selected);
        auto* image = UIBuilder::CreateImage("Picture", button->gameObject(), art_.Get(picture));
        // The picture must not catch the pointer, or clicks would miss the button beneath it.
        image->raycastTarget = false;
        image->preserveAspect = true;
        UIBuilder::Place(image, {0.5f, 0.5f}, {size * 0.8f, size * 0.8f});
        return button;
    }
    Platform::Text* Label(const std::string& name, const std::string& text, float x, float y,
                          float w, float h, int size = 18,
                          Platform::TextAnchor align = Platform::TextAnchor::MiddleLeft) const {
        auto* label = UIBuilder::CreateText(name, parent_, text, size, kInk, align);
        UIBuilder::Place(label, {0, 1}, {w, h}, {x, -y});
        return label;
    }
    // "<caption> [-] value [+]" at (x, y); the buttons are named <name>Less and <name>More.
    void Stepper(const std::string& name, const std::string& caption, const std::string& value,
                 float x, float y, float captionWidth, const std::function<void(int)>& step,
                 float valueWidth = 56) const {
        Label(name + "Caption", caption, x, y, captionWidth, 34);
        // From here the parts take valueWidth + 72 units: two buttons of 34, two gaps of 2 and the
        // value. With the default 56 that is 128 after the caption.
        x += captionWidth;
        // Each handler captures its own copy of `step`, because the caller's function may be gone
        // by the time of a click.
        Button(name + "Less", "-", "button_orange", x, y, 34, 34, [step] { step(-1); });
        Label(name + "Value", value, x + 36, y, valueWidth, 34, 18,
              Platform::TextAnchor::MiddleCenter);
        Button(name + "More", "+", "button_green", x + valueWidth + 38, y, 34, 34,
               [step] { step(+1); });
    }

  private:
    void Highlight(float x, float y, float w, float h) const {
        auto* frame = UIBuilder::CreateImage("Selected", parent_, art_.Get("white"),
                                             Platform::Image::Type::Simple, kHighlight);
        frame->raycastTarget = false;
        // The frame reaches 4 units past the button on each side, so its corner moves up and left
        // by 4 and its size grows by 8.
        UIBuilder::Place(frame, {0, 1}, {w + 8, h + 8}, {x - 4, -(y - 4)});
    }

    const Scenes::GameArt& art_;
    GameObject* parent_;
};

// The picture a sub-target shows: its icon, or for a square kind's target that kind's layer.
std::string SubTargetPicture(const Scenes::GameArt& art, const std::string& sprite,
                             const std::string& templateName) {
    // The sub-target's own icon wins when the art has it. Otherwise "Blocks/Abc" gives "Abc_1",
    // the same naming KindPicture uses; rfind at position 0 is a test for the prefix.
    if (art.Get(sprite)) return sprite;
    const std::string blocks = "Blocks/";
    if (templateName.rfind(blocks, 0) == 0) return templateName.substr(blocks.size()) + "_1";
    return sprite;
}

// The icon a new sub-target of `templateName` takes, as the shipped levels name them.
std::string SubTargetSprite(const LevelData& level, const std::string& templateName) {
    // "Blocks/Abc" gives "abc": the prefix goes and the rest is put in lower case. The cast to
    // unsigned char in the transform is needed because tolower is undefined for negative values.
    const std::string blocks = "Blocks/";
    if (templateName.rfind(blocks, 0) == 0) {
        std::string kind = templateName.substr(blocks.size());
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return kind;
    }
    if (templateName == "Item") {
        // The first colour no sub-target collects yet.
        for (int c = 0; c < Scenes::GameArt::kColors; ++c) {
            // With item_0 and item_1 already collected, the new sub-target gets item_2. Once every
            // colour is taken, item_0 is used again.
            const std::string name = "item_" + std::to_string(c);
            if (std::none_of(level.subTargetsContainers.begin(), level.subTargetsContainers.end(),
                             [&](const auto& s) { return s->extraObject == name; }))
                return name;
        }
        return "item_0";
    }
    std::string icon = templateName;
    std::transform(icon.begin(), icon.end(), icon.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return icon;
}

// A square kind's picture in the palette: its first layer, or the item it makes.
std::string KindPicture(const EditorSession& s, const Scripts::Blocks::BlockKind& kind) {
    // Colour 0 stands for the whole kind when its picture is that of an item.
    return kind.item ? s.palette.Picture(*kind.item, 0) : kind.name + "_1";
}

// Directions have y pointing up although rows are counted from the top, so {0, -1} is a fall to
// the next row. Any vector not listed also reads as Down.
std::string FallName(IntVector2 d) {
    if (d == IntVector2{0, 1}) return "Up";
    if (d == IntVector2{-1, 0}) return "Left";
    if (d == IntVector2{1, 0}) return "Right";
    return "Down";
}

}  // namespace

void LevelEditor::Awake() {
    THIS = this;
}

void LevelEditor::OnDestroy() {
    // Cleared only if it still points here, so an editor that has taken over in the meantime keeps
    // its place.
    if (THIS == this) THIS = nullptr;
}

// The way a level change reaches the history. The save confirmation is dropped because it was
// given for the record as it stood before. Callers whose change is already in the level pass an
// empty function just to commit it.
void LevelEditor::Edit(const std::function<void()>& edit) {
    edit();
    session->confirmSave = false;
    session->document.Commit();
}

void LevelEditor::Undo() {
    // No redraw is asked for here: a successful undo raises the document's version, and LateUpdate
    // sees that.
    if (session->document.Undo()) session->confirmSave = false;
}

void LevelEditor::Redo() {
    if (session->document.Redo()) session->confirmSave = false;
}

void LevelEditor::Save() {
    std::string why;
    auto& doc = session->document;
    // Saving a doubtful record takes two goes: the first returns NeedsConfirm and sets the flag,
    // the second passes the flag on as `confirmed`. An edit, undo or redo in between clears it, so
    // the question is put again.
    switch (doc.Save(session->confirmSave, why)) {
        case LevelDocument::SaveResult::Saved:
            session->message = "Saved " + doc.path();
            session->confirmSave = false;
            break;
        case LevelDocument::SaveResult::NeedsConfirm:
            session->message = "Not saved: " + why + ". Save again to write it anyway.";
            session->confirmSave = true;
            break;
        case LevelDocument::SaveResult::Failed:
            // The flag is left as it was, so a confirmed save that failed can be tried again
            // without a new confirmation.
            session->message = "Not saved: " + why;
            break;
    }
    // Saving does not raise the document's version, so the version test in LateUpdate would not
    // bring up the new message or the changed title.
    Changed();
}

void LevelEditor::PlayTest() {
    // The namespace is spelled out because inside this class the plain name means this method.
    Editor::PlayTest::Open(*session);
}

void LevelEditor::RunBot() {
    auto& s = *session;
    {
        // The bot gets the committed text in a file of its own, so unsaved edits are played
        // without touching the level's file. The block closes the stream before the games are
        // started.
        std::ofstream out(s.botFile, std::ios::binary | std::ios::trunc);
        out << s.document.text();
        if (!out) {
            s.message = "The bot's games need " + s.botFile + ", which cannot be written";
            Changed();
            return;
        }
    }
    // Remembered so that ShowBot can tell when the level has moved on since this run.
    s.levelWhenBotStarted = s.document.version();
    s.bot.Start(s.program, s.programArgs, s.botFile, s.botGames, s.botJobs);
    s.message = "The bot plays " + std::to_string(s.botGames) + " games in the background";
    Changed();
}

void LevelEditor::Update() {
    if (!session) return;
    // Polled each frame so that the run's figures keep moving whether or not the author does
    // anything.
    session->bot.Poll();
    using Platform::Input;
    const bool control =
        Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (control && Input::GetKeyDown(KeyCode::Z)) Undo();
    if (control && Input::GetKeyDown(KeyCode::Y)) Redo();
    if (control && Input::GetKeyDown(KeyCode::S)) Save();
    // P and B count only without Control, so they stay apart from the Control shortcuts.
    if (!control && Input::GetKeyDown(KeyCode::P)) PlayTest();
    if (!control && Input::GetKeyDown(KeyCode::B)) RunBot();
    OnBoardPointer();
}

void LevelEditor::OnBoardPointer() {
    using Platform::Input;
    auto& doc = session->document;
    auto& fields = doc.level().fields;
    // An undo or redo can leave fewer fields than the index last shown, so it is brought back into
    // range before use.
    session->field = std::clamp(session->field, 0, static_cast<int>(fields.size()) - 1);
    auto& field = fields[static_cast<std::size_t>(session->field)];
    // The end of a stroke. Its cells were changed in place during the drag, and this single commit
    // makes the whole drag one step of undo.
    if (painting_ && !Input::GetMouseButton(0)) {
        painting_ = false;
        Edit([] {});
        return;
    }
    // Only the start of a stroke is tested against the UI; a drag already under way goes on
    // regardless.
    const bool press = Input::GetMouseButtonDown(0) && !Platform::EventSystem::IsPointerOverUI();
    if (!press && !painting_) return;
    auto* camera = Platform::Camera::main();
    if (!camera) return;
    const auto at = view_.CellAt(field, camera->ScreenToWorldPoint(Input::mousePosition()));
    // While the button is held over one cell, the frames after the first do nothing. A new press
    // is not held back by the last painted cell, since painting_ is false by then.
    if (!at || (painting_ && *at == lastPainted_)) return;
    auto& tool = session->tool;
    // The enter tool is left out because it toggles, and the teleport and marmalade tools because
    // they count clicks; a drag would set them off in each cell it crosses. They act once, on the
    // frame of the press.
    const bool paints = tool.kind == Kind::Square || tool.kind == Kind::Obstacle ||
                        tool.kind == Kind::Fall || tool.kind == Kind::Item ||
                        tool.kind == Kind::ClearItem;
    const bool changed = tool.Apply(field, at->x, at->y);
    lastPainted_ = *at;
    if (paints) {
        // Painting starts even when this first cell did not change, so a stroke of obstacles may
        // begin on a hole. The version stays put until release, so the redraw has to be asked for.
        painting_ = true;
        Changed();
    } else if (changed) {
        Edit([] {});
    } else {
        // The record is as it was, but the pick may have moved and its mark has to be drawn anew.
        Changed();
    }
}

void LevelEditor::LateUpdate() {
    if (!session) return;
    auto* engine = Platform::Engine::Current();
    const int w = engine ? engine->renderer().screenWidth() : 0;
    const int h = engine ? engine->renderer().screenHeight() : 0;
    // Board and panel are laid out for one window size, so a resize calls for a redraw even with
    // the level unchanged.
    if (w != screenW_ || h != screenH_) redraw_ = true;
    if (redraw_ || shownVersion_ != session->document.version()) Redraw();
    // The bot's figures change without any change of version, so they are refreshed each frame,
    // apart from the redraw.
    ShowBot();
}

// The answer rests on the view as Redraw last fitted it, and needs a main camera and a field index
// in range.
Vector2 LevelEditor::CellOnScreen(int col, int row) const {
    const auto& fields = session->document.level().fields;
    const auto& field = fields[static_cast<std::size_t>(session->field)];
    const auto p = Platform::Camera::main()->WorldToScreenPoint(view_.CellCentre(field, col, row));
    return {p.x, p.y};
}

void LevelEditor::Redraw() {
    redraw_ = false;
    // Noted before drawing, so the same version does not set off another redraw on the next frame.
    shownVersion_ = session->document.version();
    auto* engine = Platform::Engine::Current();
    auto* camera = GetComponent<Platform::Camera>();
    if (!engine || !camera || !session->art) return;
    screenW_ = engine->renderer().screenWidth();
    screenH_ = engine->renderer().screenHeight();
    auto& fields = session->document.level().fields;
    session->field = std::clamp(session->field, 0, static_cast<int>(fields.size()) - 1);
    const auto& field = fields[static_cast<std::size_t>(session->field)];
    // The board has the window left of the panel.
    const float unitsPerPixel = 2 * camera->orthographicSize / std::max(1, screenH_);
    if (auto* canvas = GameObject::Find("EditorCanvas"))
        if (auto* c = canvas->GetComponent<Platform::Canvas>())
            canvasScale_ = c->ScaleFactor(screenW_, screenH_);
    // Panel and strip sizes are in canvas units and become pixels through the canvas scale. Pixels
    // become world units through the camera: a view 10 units high in an 800 pixel window makes
    // 0.0125 units per pixel.
    const float panelPixels = kPanelWidth * canvasScale_;
    const float stripPixels = (kStatusHeight + 8) * canvasScale_;
    const float boardPixels = std::max(10.0f, static_cast<float>(screenW_) - panelPixels);
    const float boardHigh = std::max(10.0f, static_cast<float>(screenH_) - stripPixels);
    const Vector3 eye = transform()->position();
    // The board's centre is half its width in from the window's left edge. In a 1280 by 800 window
    // with 780 pixels left for the board, that is -8 + 4.875 = -3.125 units from the eye. The
    // strip lies at the bottom, so the centre moves up by half its height.
    const Vector3 centre{eye.x - screenW_ * unitsPerPixel / 2 + boardPixels * unitsPerPixel / 2,
                         eye.y + stripPixels * unitsPerPixel / 2, 0};
    // The factor 0.96 leaves a margin of 2% on each side. Pointer hits and CellOnScreen go by this
    // same fit.
    view_.Fit(field, centre, boardPixels * unitsPerPixel * 0.96f,
              boardHigh * unitsPerPixel * 0.96f);
    // The board's object is kept between redraws, unlike the panel, which is built anew.
    if (!board_) board_ = GameObject::Create("Board");
    BoardView::Marks marks;
    marks.problems = session->document.problems();
    marks.field = session->field;
    marks.picked = session->tool.picked;
    view_.Draw(*board_.Get(), field, *session->art, session->palette, marks);
    BuildPanel();
}

// Destroys the old panel and lays out a new one from the session's present state, with `y` as the
// cursor running down the rows. The references taken here serve this build only. Handlers run
// later, perhaps after a commit has replaced the level, so they capture indices and values and go
// back to the session.
void LevelEditor::BuildPanel() {
    auto* canvas = GameObject::Find("EditorCanvas");
    if (!canvas) return;
    if (panel_) Platform::Object::Destroy(panel_.Get());
    auto* frame = UIBuilder::CreateImage("Panel", canvas, session->art->Get("panel"),
                                         Platform::Image::Type::Sliced);
    UIBuilder::Place(frame, {1, 0.5f}, {kPanelWidth, 792}, {-4, 0});
    panel_ = frame->gameObject();
    const PanelParts p(*session->art, frame->gameObject());
    auto& s = *session;
    auto& doc = s.document;
    LevelData& level = doc.level();
    auto& tool = s.tool;
    auto& field = level.fields[static_cast<std::size_t>(s.field)];
    const float x0 = 22;
    float y = 16;

    std::string title = "Level " + std::to_string(level.levelNum);
    if (!doc.path().empty()) {
        // Only the part after the last slash is shown; a path without one is shown whole.
        const auto slash = doc.path().find_last_of('/');
        title += "  " + (slash == std::string::npos ? doc.path() : doc.path().substr(slash + 1));
    }
    if (doc.dirty()) title += " *";
    p.Label("Title", title, x0, y, 456, 30, 22)->bold = true;
    y += 36;

    // Fields: one tab each, then add and remove.
    float x = x0;
    for (int i = 0; i < static_cast<int>(level.fields.size()) && i < 6; ++i, x += 58)
        p.Button(
            "Field" + std::to_string(i + 1), "F" + std::to_string(i + 1), "button_blue", x, y, 52,
            32, [this, i] { session->field = i, Changed(); }, i == s.field);
    p.Button("AddField", "+ field", "button_green", x + 4, y, 84, 32, [this] {
        session->document.AddField();
        // AddField has already committed, so the list is read again and the new last field is
        // selected.
        session->field = static_cast<int>(session->document.level().fields.size()) - 1;
    });
    p.Button("RemoveField", "- field", "button_red", x + 94, y, 84, 32, [this] {
        auto& d = session->document;
        // Removal is refused for the only field, and the selection then stays. Otherwise the field
        // before it is shown: removing field 2 shows field 1, and removing field 0 shows the one
        // that took its place.
        if (d.RemoveField(session->field)) session->field = std::max(0, session->field - 1);
    });
    y += 42;
    const int fi = s.field;
    // The size is read at the moment of the click and kept between 1 and 12. At either end the
    // same size is set again, which adds no step to the history.
    p.Stepper("Rows", "Rows", std::to_string(field.maxRows), x0, y, 52, [this, fi](int d) {
        auto& f = session->document.level().fields[static_cast<std::size_t>(fi)];
        session->document.ResizeField(fi, std::clamp(f.maxRows + d, 1, 12), f.maxCols);
    });
    p.Stepper("Cols", "Cols", std::to_string(field.maxCols), x0 + 186, y, 48, [this, fi](int d) {
        auto& f = session->document.level().fields[static_cast<std::size_t>(fi)];
        session->document.ResizeField(fi, f.maxRows, std::clamp(f.maxCols + d, 1, 12));
    });
    y += 44;

    // The square kinds and the obstacles, from the kinds' records.
    auto pick = [this](std::function<void(EditTool&)> set) {
        // Wraps a change of tool as a click handler. The pick is cleared so that a first click
        // made with the previous tool is not finished by the new one. The tool is not part of the
        // level, so nothing is committed.
        return [this, set] {
            set(session->tool);
            session->tool.picked = {-1, -1};
            Changed();
        };
    };
    p.Label("SquaresCaption", "Square", x0, y, 80, 40);
    x = x0 + 78;
    for (const auto* kind : Scripts::Blocks::BlockKinds::All()) {
        const bool hole = kind->type == SquareTypes::NONE;
        // The hole and the empty square have pictures of their own here; the other kinds go
        // through KindPicture.
        const std::string picture = hole ? "icon_cross"
                                    : kind->type == SquareTypes::EmptySquare
                                        ? "square_0"
                                        : KindPicture(s, *kind);
        const bool selected = tool.kind == Kind::Square && tool.square == kind->type;
        p.Picture("Square/" + kind->name, picture, x, y, 38,
                  pick([t = kind->type](EditTool& e) { e.kind = Kind::Square, e.square = t; }),
                  selected);
        x += 42;
    }
    y += 48;
    p.Label("ObstaclesCaption", "Obstacle", x0, y, 80, 40);
    x = x0 + 78;
    for (const auto* kind : Scripts::Blocks::BlockKinds::All()) {
        // The empty square is not offered as an obstacle, while NONE stays in the row as the way
        // to clear one.
        if (kind->type == SquareTypes::EmptySquare) continue;
        const bool none = kind->type == SquareTypes::NONE;
        const bool selected = tool.kind == Kind::Obstacle && tool.obstacle == kind->type;
        p.Picture("Obstacle/" + kind->name, none ? "icon_cross" : KindPicture(s, *kind), x, y, 38,
                  pick([t = kind->type](EditTool& e) { e.kind = Kind::Obstacle, e.obstacle = t; }),
                  selected);
        x += 42;
    }
    y += 48;
    p.Stepper("Layers", "Layers", std::to_string(tool.layers), x0, y, 64, [this](int d) {
        // The tool may ask for up to 9 layers whatever kind is chosen; EditTool cuts the number to
        // what the kind allows when it is applied.
        session->tool.layers = std::clamp(session->tool.layers + d, 1, 9), Changed();
    });
    p.Button("Enter", "Enter", "button_blue", x0 + 204, y, 74, 34,
             pick([](EditTool& e) { e.kind = Kind::Enter; }), tool.kind == Kind::Enter);
    p.Button("Teleport", "Teleport", "button_purple", x0 + 286, y, 98, 34,
             pick([](EditTool& e) { e.kind = Kind::Teleport; }), tool.kind == Kind::Teleport);
    y += 44;
    p.Label("FallCaption", "Fall", x0, y, 80, 34);
    x = x0 + 80;
    for (IntVector2 d :
         {IntVector2{0, -1}, IntVector2{0, 1}, IntVector2{-1, 0}, IntVector2{1, 0}}) {
        const std::string name = FallName(d);
        p.Button("Fall/" + name, name, "button_blue", x, y, 72, 34,
                 pick([d](EditTool& e) { e.kind = Kind::Fall, e.fall = d; }),
                 tool.kind == Kind::Fall && tool.fall == d);
        x += 80;
    }
    y += 44;

    // Items: every kind in the colour chosen, taking one away, and the marmalades' targets.
    p.Label("ItemsCaption", "Item", x0, y, 80, 40);
    x = x0 + 78;
    for (const auto& kind : s.palette.kinds()) {
        const std::string name(Scripts::Items::ItemsTypesNames.Name(kind.type));
        // The items are drawn in the tool's colour, so choosing another colour changes this row
        // too.
        p.Picture("Item/" + name, s.palette.Picture(kind.type, tool.color), x, y, 38,
                  pick([t = kind.type](EditTool& e) { e.kind = Kind::Item, e.item = t; }),
                  tool.kind == Kind::Item && tool.item == kind.type);
        x += 42;
    }
    y += 48;
    p.Label("ColorCaption", "Colour", x0, y, 80, 40);
    x = x0 + 80;
    // A colour button leaves the tool's kind as it is, so the colour can be changed in the middle
    // of placing items.
    for (int c = 0; c < Scenes::GameArt::kColors; ++c, x += 44)
        p.Picture("Color/" + std::to_string(c), "item_" + std::to_string(c), x, y, 40,
                  pick([c](EditTool& e) { e.color = c; }), tool.color == c);
    p.Picture("ClearItem", "icon_close", x + 6, y, 40,
              pick([](EditTool& e) { e.kind = Kind::ClearItem; }), tool.kind == Kind::ClearItem);
    p.Picture("MarmaladeTargets", "marmalade_fly", x + 52, y, 40,
              pick([](EditTool& e) { e.kind = Kind::MarmaladeTarget; }),
              tool.kind == Kind::MarmaladeTarget);
    y += 52;

    // The level's settings.
    auto set = [this](std::function<void(LevelData&)> change) {
        // Each click on a setting is one edit with one commit, and so can be undone by itself. The
        // change is given the level as it is at the click.
        Edit([this, change] { change(session->document.level()); });
    };
    const bool time = level.limitType == Scripts::Level::LIMIT::TIME;
    p.Button("LimitType", time ? "Time" : "Moves", "button_blue", x0, y, 84, 34, [set, time] {
        set([time](LevelData& l) {
            l.limitType = time ? Scripts::Level::LIMIT::MOVES : Scripts::Level::LIMIT::TIME;
        });
    });
    // A time limit moves in steps of 5 and a move limit in steps of 1, with 1 as the floor: a time
    // limit of 3 stepped down gives max(1, -2) = 1.
    p.Stepper("Limit", "", std::to_string(level.limit), x0 + 90, y, 0, [set, time](int d) {
        set([d, time](LevelData& l) { l.limit = std::max(1, l.limit + d * (time ? 5 : 1)); });
    });
    p.Stepper("Colors", "Colours", std::to_string(level.colorLimit), x0 + 236, y, 80, [set](int d) {
        set([d](LevelData& l) { l.colorLimit = std::clamp(l.colorLimit + d, 2, 6); });
    });
    y += 42;
    // These pointers are for reading the values now. The handler makes its own from the level it
    // is given, as these would point into a replaced object by then.
    int* stars[] = {&level.star1, &level.star2, &level.star3};
    for (int i = 0; i < 3; ++i)
        p.Stepper("Star" + std::to_string(i + 1), "S" + std::to_string(i + 1),
                  std::to_string(*stars[i]), x0 + static_cast<float>(i) * 154, y, 26,
                  [set, i](int d) {
                      set([d, i](LevelData& l) {
                          int* star[] = {&l.star1, &l.star2, &l.star3};
                          *star[i] = std::max(0, *star[i] + d * 50);
                      });
                  });
    y += 42;
    const auto& targets = s.targets;
    const std::string targetName = level.target ? level.target->name : std::string{};
    auto targetAt = std::find_if(targets.begin(), targets.end(),
                                 [&](const auto& t) { return t.name == targetName; });
    // -1 stands for a target that is absent or not in the catalogue.
    const int targetIndex =
        targetAt == targets.end() ? -1 : static_cast<int>(targetAt - targets.begin());
    auto turnTarget = [set, this, targetIndex](int d) {
        // The double modulo keeps the index in range for negative sums as well. With 4 targets, 3
        // + 1 wraps to 0, 0 - 1 wraps to 3, and from -1 a step forward gives 0.
        const int n = static_cast<int>(session->targets.size());
        if (n == 0) return;
        const std::string next =
            session->targets[static_cast<std::size_t>(((targetIndex + d) % n + n) % n)].name;
        set([next](LevelData& l) {
            // The target is replaced by a new container that has only its name set; the level's
            // sub-targets are left alone.
            Scripts::Level::TargetContainer t;
            t.name = next;
            l.target = t;
        });
    };
    p.Label("TargetCaption", "Target", x0, y, 70, 34);
    p.Button("TargetPrev", "<", "button_orange", x0 + 70, y, 34, 34,
             [turnTarget] { turnTarget(-1); });
    p.Label("TargetValue", targetName.empty() ? "(none)" : targetName, x0 + 108, y, 150, 34, 18,
            Platform::TextAnchor::MiddleCenter);
    p.Button("TargetNext", ">", "button_green", x0 + 262, y, 34, 34,
             [turnTarget] { turnTarget(1); });
    p.Button(
        "Marmalade", level.enableMarmalade ? "Marmalade: on" : "Marmalade: off",
        level.enableMarmalade ? "button_green" : "button_grey", x0 + 306, y, 150, 34,
        [set] { set([](LevelData& l) { l.enableMarmalade = !l.enableMarmalade; }); }, false, 15);
    y += 42;
    p.Stepper("Tutorial", "Tutorial", std::to_string(level.selectedTutorial), x0, y, 80,
              [set](int d) {
                  set([d](LevelData& l) {
                      l.selectedTutorial = std::clamp(l.selectedTutorial + d, 0, 20);
                  });
              });
    // The bomb timer belongs to the field shown, not the level, so the handler keeps the field's
    // index.
    p.Stepper("Bomb", "Bomb", std::to_string(field.bombTimer), x0 + 222, y, 104, [set, fi](int d) {
        set([d, fi](LevelData& l) {
            auto& f = l.fields[static_cast<std::size_t>(fi)];
            f.bombTimer = std::clamp(f.bombTimer + d, 1, 99);
        });
    });
    y += 42;

    // Sub-targets: their icon and count; a new one takes the target kind's next template.
    const auto& subs = level.subTargetsContainers;
    // Up to six sub-targets are shown, three to a row; the fourth opens the second row.
    for (int i = 0; i < static_cast<int>(subs.size()) && i < 6; ++i) {
        const auto& sub = *subs[static_cast<std::size_t>(i)];
        x = x0 + static_cast<float>(i % 3) * 152;
        if (i == 3) y += 40;
        auto* icon =
            UIBuilder::CreateImage("Sub" + std::to_string(i + 1) + "Icon", frame->gameObject(),
                                   session->art->Get(SubTargetPicture(
                                       *session->art, sub.extraObject, sub.targetTemplate)));
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        UIBuilder::Place(icon, {0, 1}, {28, 28}, {x, -(y + 3)});
        // A value width of 40 makes the stepper 112 wide, so with the icon's 30 a sub-target takes
        // 142 of its 152 units.
        p.Stepper(
            "Sub" + std::to_string(i + 1), "", std::to_string(sub.count), x + 30, y, 0,
            [set, i](int d) {
                set([d, i](LevelData& l) {
                    auto& c = l.subTargetsContainers[static_cast<std::size_t>(i)];
                    c->count = std::max(0, c->count + d);
                    // preCount is kept equal to count on each step, as it is when a goal is added.
                    c->preCount = c->count;
                });
            },
            40);
    }
    y += 40;
    std::vector<std::string> templates;
    // A copy for the handler below. It stays empty when the level's target is not in the
    // catalogue, and adding a goal then does nothing.
    if (targetAt != targets.end()) templates = targetAt->templates;
    p.Button("SubAdd", "+ goal", "button_green", x0, y, 90, 32, [set, templates] {
        if (templates.empty()) return;
        set([templates](LevelData& l) {
            // Goals go round the templates in turn: with 2 templates and 3 goals present, 3 % 2 =
            // 1 picks the second template.
            const std::string& t = templates[l.subTargetsContainers.size() % templates.size()];
            auto entry = std::make_shared<Scripts::Level::SubTargetContainer>();
            entry->targetTemplate = t;
            entry->count = 10;
            entry->preCount = 10;
            // The icon is chosen before the entry joins the list, so the search for a free colour
            // sees only the earlier goals.
            entry->extraObject = SubTargetSprite(l, t);
            l.subTargetsContainers.push_back(std::move(entry));
        });
    });
    p.Button("SubRemove", "- goal", "button_red", x0 + 98, y, 90, 32, [set] {
        set([](LevelData& l) {
            // pop_back on an empty list is undefined, hence the test. The commit that follows then
            // finds the same text and adds no step.
            if (!l.subTargetsContainers.empty()) l.subTargetsContainers.pop_back();
        });
    });
    y += 42;

    // The actions.
    x = x0;
    // A grey button can still be clicked; the document refuses the undo and nothing changes.
    p.Button("Undo", "Undo", doc.CanUndo() ? "button_blue" : "button_grey", x, y, 84, 38,
             [this] { Undo(); });
    p.Button("Redo", "Redo", doc.CanRedo() ? "button_blue" : "button_grey", x + 90, y, 84, 38,
             [this] { Redo(); });
    // The label and colour show that the next save goes through despite the warning.
    p.Button("Save", s.confirmSave ? "Save anyway" : "Save",
             s.confirmSave ? "button_red" : "button_green", x + 180, y, 100, 38,
             [this] { Save(); });
    p.Button("Play", "Play", "button_orange", x + 286, y, 76, 38, [this] { PlayTest(); });
    p.Button("Bot", "Bot", "button_purple", x + 368, y, 76, 38, [this] { RunBot(); });

    // What the checker finds (or why the file did not load), then the last message.
    std::string status;
    const auto& problems = doc.problems();
    const auto& unread = doc.openProblems();
    // The first of several findings, and how many more.
    auto first = [](const std::vector<Scripts::Level::LevelProblem>& found) {
        // The list must not be empty; both callers test that first. Three findings read as the
        // first one and "(and 2 more)".
        std::string line = found.front().Describe();
        if (found.size() > 1) line += " (and " + std::to_string(found.size() - 1) + " more)";
        return line;
    };
    // Both reports can appear together: after a failed load the checker's findings are about the
    // blank level put in its place.
    if (!unread.empty())
        status += "The file did not load and is kept as it is: " + first(unread) + "\n";
    if (problems.empty())
        status += "Level checker: no problems";
    else
        status += "Level checker: " + first(problems);
    if (!s.message.empty()) status += "\n" + s.message;
    // Under the board, as wide as it is.
    const float width =
        std::max(200.0f, static_cast<float>(screenW_) / canvasScale_ - kPanelWidth - 14);
    // The strip hangs on the canvas, not on the panel, so it needs destroying on its own. Its
    // width leaves 14 units over: 6 to its left, 4 between it and the panel, and the panel's own 4
    // at the right edge.
    if (status_) Platform::Object::Destroy(status_.Get());
    auto* strip = UIBuilder::CreateImage("StatusPanel", canvas, session->art->Get("panel"),
                                         Platform::Image::Type::Sliced);
    UIBuilder::Place(strip, {0, 0}, {width, kStatusHeight}, {6, 4});
    status_ = strip->gameObject();
    const PanelParts under(*session->art, strip->gameObject());
    // A margin of 18 on each side is taken off. The status text gets 60% of the rest and the bot's
    // part the last 38%, with 2% between them.
    const float inner = width - 36;
    auto* statusText = under.Label("Status", status, 18, 10, inner * 0.6f, kStatusHeight - 20, 14,
                                   Platform::TextAnchor::UpperLeft);
    if (!problems.empty() || !doc.openProblems().empty())
        statusText->color = Color::FromBytes(190, 30, 30);

    // The bot's run, beside it.
    const float bx = 18 + inner * 0.62f, bw = inner * 0.38f;
    auto* back =
        UIBuilder::CreateImage("BotBar", strip->gameObject(), session->art->Get("bar_back"),
                               Platform::Image::Type::Sliced);
    UIBuilder::Place(back, {0, 1}, {bw, 22}, {bx, -12});
    auto* fill = UIBuilder::CreateImage("Fill", back->gameObject(), session->art->Get("bar_fill"),
                                        Platform::Image::Type::Filled);
    fill->fillAmount = 0;
    // The bar and the text are kept as members because ShowBot updates them between redraws; each
    // rebuild of the strip puts new ones in their place.
    botFill_ = fill;
    botText_ = under.Label("BotResult", "B: the bot plays the level in the background", bx, 40, bw,
                           kStatusHeight - 50, 15, Platform::TextAnchor::UpperLeft);
    ShowBot();
}

void LevelEditor::ShowBot() {
    // Before the first panel is built there is nothing to write to, and before the first run the
    // hint text stays.
    if (!botText_ || !botFill_) return;
    const auto& bot = session->bot;
    if (!bot.started()) return;
    const auto& r = bot.summary();
    // The cast comes before the division, which would otherwise be between whole numbers and stay
    // at 0 until the end.
    botFill_->fillAmount = r.games > 0 ? static_cast<float>(r.done) / r.games : 0;
    // As `levels stats` counts: a game that never settles is not won; a crash is no game.
    const int played = r.wins + r.losses + r.stalled;
    const bool moves = session->document.level().limitType == Scripts::Level::LIMIT::MOVES;
    char line[256];
    // The percentage is cut to a whole number: 7 wins in 30 games played show as 23%. With no game
    // played yet it is 0, which also avoids a division by zero.
    std::snprintf(line, sizeof line, "Bot: %d/%d games%s  won %d%%  ", r.done, r.games,
                  bot.running() ? "..." : "", played > 0 ? r.wins * 100 / played : 0);
    std::string text = line;
    // A time level's games have no moves to leave.
    if (moves) {
        std::snprintf(line, sizeof line, "moves left %.1f  ", r.meanMovesLeft);
        text += line;
    }
    std::snprintf(line, sizeof line, "stars %.2f", r.meanStars);
    text += line;
    if (r.stalled > 0) text += "  stalled " + std::to_string(r.stalled);
    // The crash line takes the place of the note about an earlier version, so at most one of the
    // two is shown.
    if (r.crashes > 0)
        text += "\n" + std::to_string(r.crashes) +
                (r.crashes == 1 ? " game crashed" : " games crashed") + " (" + r.lastCrash + ")";
    else if (session->levelWhenBotStarted != session->document.version())
        text += "\n(played on an earlier version of the level)";
    // This runs each frame, so the label is written to only when the text has changed.
    if (botText_->text != text) botText_->text = text;
}

}  // namespace Toffola::Editor
