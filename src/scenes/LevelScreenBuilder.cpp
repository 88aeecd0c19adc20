/*
 * Builds the object tree of the level screen and hands out references to the parts that others
 * drive. Build makes a canvas for the cards and one above it for banners and the pause panel, then
 * adds the tutorial with a canvas of its own. The helpers fill one shared Built record as they go;
 * Connect later passes its words, boosts and anchor to the level controller, so it needs a
 * finished Built. Pictures come through Parts, which gives null sprites when there is no art, so
 * the same tree also stands headless.
 */
#include "scenes/LevelScreenBuilder.h"

#include <string>
#include <utility>

#include "level_play/Banner.h"
#include "level_play/BoostIcon.h"
#include "level_play/Counter_.h"
#include "level_play/HandTutorial.h"
#include "level_play/LevelExit.h"
#include "level_play/LevelManager.h"
#include "level_play/MovesLabel.h"
#include "level_play/PauseMenu.h"
#include "level_play/PraiseWord.h"
#include "level_play/ProgressBarScript.h"
#include "level_play/TargetGUIGroup.h"
#include "level_play/TutorialManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "progress/MenuReference.h"
#include "progress/MenuScreenServices.h"
#include "scenes/GameArt.h"

namespace Toffola::Scenes {

using Platform::Color;
using Platform::GameObject;
using Platform::Image;
using Platform::Text;
using Platform::TextAnchor;
using Platform::UIBuilder;
using Platform::Vector2;
using Scripts::Level::BoostType;
using Scripts::Level::LevelExit;

namespace {

constexpr Color kInk = Color::FromBytes(74, 46, 34);
constexpr Color kTitle = Color::FromBytes(120, 60, 30);
constexpr Color kScore = Color::FromBytes(200, 44, 70);
constexpr Color kWhite = Color::white();
constexpr Color kOutline = Color::FromBytes(148, 61, 95);
// The alpha of 170 out of 255 lets about a third of the board show through. Popup uses this colour
// only when there is no "panel_dark" picture.
constexpr Color kShade = Color::FromBytes(20, 10, 36, 170);
// Side of a boost or pause button. They are all created at the same spot with this size, and are
// passed on in Built::buttons to be laid out.
constexpr float kButton = 100.0f;
// The popups' canvas, over the level screen's cards.
constexpr const char* kGlobalCanvas = "CanvasGlobal";

// Everything of the screen goes through one art lookup that is none headless.
class Parts {
  public:
    // The art is borrowed, not owned. It must outlive every copy of this object, including the one
    // the target card's callback keeps after Build has returned.
    explicit Parts(const GameArt* art) : art_(art) {}

    // Null both without art and for a name the art does not know. TargetCard relies on the null to
    // try a second name.
    Platform::SpritePtr Sprite(const std::string& name) const {
        return art_ ? art_->Get(name) : nullptr;
    }

    // Makes a decoration that never takes the pointer, so an icon laid on a button does not
    // swallow the button's clicks.
    Image* Picture(const std::string& name, GameObject* parent, const std::string& sprite,
                   Vector2 anchor, Vector2 size, Vector2 offset = {0, 0},
                   Image::Type type = Image::Type::Simple) const {
        Image* image = UIBuilder::CreateImage(name, parent, Sprite(sprite), type);
        UIBuilder::Place(image, anchor, size, offset);
        // Simple pictures keep their proportions inside the box. Sliced and filled ones must
        // stretch to it, as the 270 by 28 score bar does.
        image->preserveAspect = type == Image::Type::Simple;
        image->raycastTarget = false;
        return image;
    }

    // A card or panel background: sliced, and it takes the pointer so nothing under it does.
    Image* Frame(const std::string& name, GameObject* parent, const std::string& sprite) const {
        // Left unplaced here: Build places the cards, Popup places its panel, and the tutorial
        // caption goes out through Built.
        Image* image = UIBuilder::CreateImage(name, parent, Sprite(sprite), Image::Type::Sliced);
        return image;
    }

    // The base of the other text helpers. The box is measured from the given anchor point of the
    // parent, so a negative y offset from a top anchor moves the text down into the card.
    static Text* Label(const std::string& name, GameObject* parent, const std::string& text,
                       int size, Color color, Vector2 anchor, Vector2 box, Vector2 offset,
                       bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
        Text* label = UIBuilder::CreateText(name, parent, text, size, color, align);
        UIBuilder::Place(label, anchor, box, offset);
        label->bold = bold;
        return label;
    }

    // A label of the level screen's counters: what it shows follows from its name.
    static Text* Counter(const std::string& name, GameObject* parent, int size, Color color,
                         Vector2 anchor, Vector2 box, Vector2 offset, bool bold = false,
                         TextAnchor align = TextAnchor::MiddleCenter) {
        // Starts empty, because the component fills in the text. Renaming the object therefore
        // changes what is shown, not just how it is found.
        Text* label = Label(name, parent, "", size, color, anchor, box, offset, bold, align);
        label->gameObject()->AddComponent<Scripts::Level::Counter_>();
        return label;
    }

    // White bold text with the screen's outline, readable on any picture.
    static Text* Title(const std::string& name, GameObject* parent, const std::string& text,
                       int size, Vector2 anchor, Vector2 box, Vector2 offset) {
        Text* label = Label(name, parent, text, size, kWhite, anchor, box, offset, true);
        // The outline grows with the letters: size 60 gets 5, size 26 about 2.2. A caller that
        // wants another width sets it afterwards, as LimitCard does.
        label->outline = size / 12.0f;
        label->outlineColor = kOutline;
        return label;
    }

    // Takes any callable, a lambda or a plain function such as LevelExit::Quit, and moves it into
    // the click event. A lambda that captures scene objects should hold them by Ref and test them,
    // since it runs long after the building.
    template <class F>
    Platform::Button* Button(const std::string& name, GameObject* parent, const std::string& sprite,
                             const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                             F onClick) const {
        auto* button = UIBuilder::CreateButton(name, parent, Sprite(sprite), text, 32);
        UIBuilder::Place(button, anchor, size, offset);
        // Only the outline's colour is set here, not its width. The test covers a button on which
        // no label is found.
        if (auto* label = button->GetComponentInChildren<Text>()) label->outlineColor = kOutline;
        button->onClick.Add(std::move(onClick));
        return button;
    }

  private:
    const GameArt* art_;
};

// --- The cards ---------------------------------------------------------------------------------

GameObject* LimitCard(const Parts& p, GameObject* canvas) {
    GameObject* card = p.Frame("LimitCard", canvas, "panel_header")->gameObject();
    auto* caption = Parts::Title("MovesLabel", card, "Moves", 26, {0.5f, 1}, {160, 36}, {0, -18});
    caption->gameObject()->AddComponent<Scripts::Level::MovesLabel>();
    // Build looks this object up by the name "Limit" as a child of the card, and the counter
    // chooses its value by the same name, so both break if it is renamed or moved deeper.
    Text* limit = Parts::Title("Limit", card, "", 64, {0.5f, 0.5f}, {170, 96}, {0, -18});
    // Without wrapping the value stays on one line even when it is wider than its box, as a
    // clock's text may be.
    limit->wrap = false;
    // Narrower than the 64 / 12, about 5.3, that Title has just set.
    limit->outline = 4;
    limit->gameObject()->AddComponent<Scripts::Level::Counter_>();
    return card;
}

// The texts hang from the card's top edge and the bar with its stars stands on the bottom edge, so
// a change of the card's height moves the two groups apart or together.
GameObject* ScoreCard(const Parts& p, GameObject* canvas) {
    GameObject* card = p.Frame("ScoreCard", canvas, "panel")->gameObject();
    // Caption and number read as one centred line: the caption spans x -134 to -4 and is aligned
    // right, the number spans 4 to 134 and is aligned left, which leaves a gap of 8 between them.
    Parts::Label("LevelCaption", card, "Level", 26, kTitle, {0.5f, 1}, {130, 36}, {-69, -16}, false,
                 TextAnchor::MiddleRight);
    Parts::Counter("Level", card, 26, kTitle, {0.5f, 1}, {130, 36}, {69, -16}, true,
                   TextAnchor::MiddleLeft);
    Parts::Counter("Score", card, 44, kScore, {0.5f, 1}, {300, 54}, {0, -50}, true);
    Parts::Counter("BestScore", card, 20, kInk, {0.5f, 1}, {300, 28}, {0, -104});

    // The script is given the full width of 270, while the fill is 260 wide and starts 5 in, so
    // that the bar's rim stays visible on both sides.
    constexpr float kBar = 270;
    Image* bar = p.Picture("ScoreBar", card, "bar_back", {0.5f, 0}, {kBar, 28}, {0, 24},
                           Image::Type::Sliced);
    auto* progress = bar->gameObject()->AddComponent<Scripts::Level::ProgressBarScript>();
    progress->width = kBar;
    Image* fill = p.Picture("Fill", bar->gameObject(), "bar_fill", {0, 0.5f}, {kBar - 10, 16},
                            {5, 0}, Image::Type::Filled);
    fill->preserveAspect = false;
    // Empty until the score moves it. The fill is cropped by this fraction, so its size stays the
    // same throughout.
    fill->fillAmount = 0;
    progress->fill = fill;
    // The stars start at one spot, the bar's left end. The script gets them in order, "Star1" at
    // index 0, and the lit and unlit arrays must keep matching indices.
    for (int i = 0; i < 3; ++i) {
        Image* mark = p.Picture("Star" + std::to_string(i + 1), bar->gameObject(), "star_off",
                                {0, 0.5f}, {42, 42}, {0, 6});
        // With the pivot in the middle, a star's position means its centre, so it can sit centred
        // on a point of the bar.
        mark->GetComponent<Platform::RectTransform>()->pivot = {0.5f, 0.5f};
        // The lit star is a child of the unlit one and has the same size. Showing it covers the
        // unlit star, and it moves along with it.
        Image* lit = p.Picture("Lit", mark->gameObject(), "star_on", {0.5f, 0.5f}, {42, 42});
        progress->starMarks[static_cast<std::size_t>(i)] = mark->gameObject();
        progress->litMarks[static_cast<std::size_t>(i)] = lit->gameObject();
        lit->gameObject()->SetActive(false);
    }
    return card;
}

GameObject* TargetCard(const Parts& p, GameObject* canvas) {
    GameObject* card = p.Frame("TargetCard", canvas, "panel")->gameObject();
    // The name is the group's own constant, so a lookup by that constant keeps finding the object.
    auto* rect = UIBuilder::CreateRect(Scripts::TargetScripts::TargetGUIGroup::kObjectName, card);
    UIBuilder::Place(rect, {0.5f, 1}, {180, 100}, {0, -14});
    auto* group = rect->gameObject()->AddComponent<Scripts::TargetScripts::TargetGUIGroup>();
    group->spacing = 92;
    Text* description =
        Parts::Label("Description", card, "", 20, kInk, {0.5f, 0}, {176, 64}, {0, 12});
    group->description = description;
    // Shares the icons' box and starts hidden. The group receives it as the thing to show in place
    // of icons.
    Image* trophy =
        p.Picture("ScoreGoal", rect->gameObject(), "icon_trophy", {0.5f, 0.5f}, {84, 84}, {0, 4});
    trophy->gameObject()->SetActive(false);
    group->noIcons = trophy->gameObject();
    // The icons take their pictures from the art: an item's colour, an obstacle's first layer.
    Parts parts = p;
    // Parts is captured by value because p refers to a local of Build that is gone by the time the
    // group calls this. The art behind it must still be alive then.
    group->look = [parts](const Scripts::Level::SubTargetContainer& sub) {
        Scripts::TargetScripts::TargetGUI::Look look;
        look.picture = parts.Sprite(sub.extraObject);
        // The extra object's picture wins. Without one, the template's name is used: a template
        // named "SugarSquare" gives "SugarSquare_1". Headless, both lookups give null and the look
        // has no picture.
        if (!look.picture)
            look.picture = parts.Sprite(Platform::Templates::NameOf(sub.targetTemplate) + "_1");
        look.check = parts.Sprite("icon_check");
        look.cross = parts.Sprite("icon_cross");
        return look;
    };
    return card;
}

// Builds one boost button and gives its BoostIcon the marks to switch: armed ring, count badge,
// plus sign and lock. The ring and the lock start hidden; the badge and the plus sign start
// visible. The button is also appended to built.buttons, so the order of the calls is the order in
// that list.
void BoostButton(const Parts& p, GameObject* card, BoostType type, const std::string& icon,
                 LevelScreenBuilder::Built& built, const std::string& caption = {}) {
    const std::string name = "Boost" + std::string(Scripts::Level::BoostTypeNames.Name(type));
    auto* button = UIBuilder::CreateButton(name, card, p.Sprite("button_blue"), "", 20);
    UIBuilder::Place(button, {0, 0}, {kButton, kButton});
    GameObject* go = button->gameObject();
    auto* boost = go->AddComponent<Scripts::Level::BoostIcon>();
    boost->type = type;
    // Counts from the wallet's inventory; one not owned is offered in the boost shop.
    boost->services = std::make_shared<Scripts::GUI::MenuScreenServices>();
    p.Picture("Icon", go, icon, {0.5f, 0.5f}, {64, 64}, {0, 2});
    // Written over the icon. An empty caption makes no object at all.
    if (!caption.empty()) Parts::Title("Caption", go, caption, 30, {0.5f, 0.5f}, {80, 40}, {0, 2});
    Image* armed = p.Picture("Armed", go, "boost_ring", {0.5f, 0.5f}, {118, 118});
    armed->gameObject()->SetActive(false);
    boost->armedMark = armed->gameObject();
    // The badge and the plus sign further down sit on the same top right corner and would overlap
    // if both were shown.
    Image* badge = p.Picture("Indicator", go, "badge", {1, 1}, {40, 40}, {8, 8});
    boost->indicator = badge->gameObject();
    boost->countText = Parts::Label("Count", badge->gameObject(), "0", 22, kWhite, {0.5f, 0.5f},
                                    {40, 40}, {0, 0}, true);
    boost->buyMark = p.Picture("Buy", go, "icon_plus", {1, 1}, {44, 44}, {10, 10})->gameObject();
    Image* lock = p.Picture("Lock", go, "lock", {0.5f, 0.5f}, {56, 56});
    lock->gameObject()->SetActive(false);
    boost->lockMark = lock->gameObject();
    // The click handler holds a Ref and tests it, so a click that arrives after the boost is gone
    // does nothing.
    Platform::Ref<Scripts::Level::BoostIcon> ref(boost);
    button->onClick.Add([ref] {
        if (ref) ref->ActivateBoost();
    });
    built.buttons.emplace_back(button->GetComponent<Platform::RectTransform>());
}

// Fills built.buttons with the five boosts first and the pause button last. The pause menu must
// exist already, because the button's handler refers to it.
GameObject* BoostCard(const Parts& p, GameObject* canvas, Scripts::Level::PauseMenu& pause,
                      LevelScreenBuilder::Built& built) {
    GameObject* card = p.Frame("BoostCard", canvas, "panel")->gameObject();
    BoostButton(p, card, BoostType::ExtraMoves, "boost_moves", built, "+5");
    BoostButton(p, card, BoostType::ExtraTime, "boost_time", built);
    BoostButton(p, card, BoostType::Bomb, "boost_bomb", built);
    BoostButton(p, card, BoostType::ExplodeArea, "boost_area", built);
    BoostButton(p, card, BoostType::FreeMove, "boost_free", built);
    Platform::Ref<Scripts::Level::PauseMenu> menu(&pause);
    auto* button = p.Button("PauseButton", card, "button_purple", "", {0, 0}, {kButton, kButton},
                            {0, 0}, [menu] {
                                if (menu) menu->Request();
                            });
    p.Picture("Icon", button->gameObject(), "icon_pause", {0.5f, 0.5f}, {60, 60});
    // The pause button is laid out with the boosts but carries no BoostIcon, which is how Connect
    // tells it apart.
    built.buttons.emplace_back(button->GetComponent<Platform::RectTransform>());
    return card;
}

// --- Over the board ----------------------------------------------------------------------------

GameObject* BannerOf(const Parts& p, GameObject* parent, const std::string& name,
                     const std::string& text, int size, float seconds) {
    Image* ribbon = p.Picture(name, parent, "panel_header", {0.5f, 0.5f}, {560, 120}, {0, 0},
                              Image::Type::Sliced);
    ribbon->preserveAspect = false;
    Parts::Title("Text", ribbon->gameObject(), text, size, {0.5f, 0.5f}, {540, 110}, {0, 0});
    ribbon->gameObject()->AddComponent<Scripts::Level::Banner>()->seconds = seconds;
    // Hidden after its component is set up. A search for parts of a banner must therefore include
    // inactive objects.
    ribbon->gameObject()->SetActive(false);
    return ribbon->gameObject();
}

void Banners(const Parts& p, GameObject* canvas, LevelScreenBuilder::Built& built) {
    auto* box = UIBuilder::CreateRect("Banners", canvas);
    // The group lets the pointer through for the whole box, texts included, so a banner never
    // blocks what lies under it.
    box->gameObject()->AddComponent<Platform::CanvasGroup>()->blocksRaycasts = false;
    built.banners = box;
    GameObject* go = box->gameObject();
    built.completeWord = BannerOf(p, go, "CompleteWord", "Level complete!", 56, 2.5f);
    built.failedWord = BannerOf(p, go, "FailedWord", "Level failed", 56, 2.0f);
    built.noMoreMatches = BannerOf(p, go, "NoMoreMatches", "No more matches", 48, 2.0f);
    // Shown and hidden by the end of the level, found by its name.
    BannerOf(p, go, "PreCompleteBanner", "Well done!", 60, 0.0f);
    GameObject* praise = BannerOf(p, go, "Praise", "", 64, 1.2f);
    // Sits on the box, which stays active, and not on the ribbon, which is hidden between words.
    auto* word = go->AddComponent<Scripts::Level::PraiseWord>();
    word->banner = praise;
    // The argument includes inactive objects. BannerOf has already hidden the ribbon, so a plain
    // search would miss its label.
    word->label = praise->GetComponentInChildren<Text>(true);
}

// --- The panels --------------------------------------------------------------------------------

// A popup: a shade over the whole screen that takes the pointer, the panel and its header.
GameObject* Popup(const Parts& p, GameObject* canvas, const std::string& name,
                  const std::string& title, Vector2 size, GameObject** panel) {
    auto* root = UIBuilder::CreateRect(name, canvas)->gameObject();
    // White leaves the picture's own colours as they are; without a picture the blank image is
    // tinted with kShade. Unlike Picture, this image keeps taking the pointer.
    UIBuilder::CreateImage("Shade", root, p.Sprite("panel_dark"), Image::Type::Simple,
                           p.Sprite("panel_dark") ? kWhite : kShade);
    GameObject* frame = p.Frame("Panel", root, "panel")->gameObject();
    UIBuilder::Place(frame, {0.5f, 0.5f}, size);
    Image* header = p.Picture("Header", frame, "panel_header", {0.5f, 1}, {420, 86}, {0, 40},
                              Image::Type::Sliced);
    header->preserveAspect = false;
    Parts::Title("Title", header->gameObject(), title, 40, {0.5f, 0.5f}, {400, 80}, {0, 0});
    *panel = frame;
    // The root is what gets shown and hidden, so the shade always comes and goes with the panel.
    // The panel itself is handed back only for adding content.
    root->SetActive(false);
    return root;
}

// The buttons stand 110 apart and are 88 high, which leaves 22 between them. A fifth button in the
// same step would need a taller panel than 560.
GameObject* PausePanel(const Parts& p, GameObject* canvas, Scripts::Level::PauseMenu& menu) {
    GameObject* panel = nullptr;
    GameObject* root =
        Popup(p, canvas, Scripts::Level::PauseMenu::kPanel, "Paused", {480, 560}, &panel);
    Platform::Ref<Scripts::Level::PauseMenu> ref(&menu);
    p.Button("Resume", panel, "button_green", "Resume", {0.5f, 1}, {320, 88}, {0, -90}, [ref] {
        if (ref) ref->Resume();
    });
    p.Button("Retry", panel, "button_orange", "Retry", {0.5f, 1}, {320, 88}, {0, -200},
             &LevelExit::Retry);
    // The settings in a level: closing them leaves the level for the map (a life is spent).
    p.Button("Settings", panel, "button_blue", "Settings", {0.5f, 1}, {320, 88}, {0, -310},
             [root = Platform::Ref<GameObject>(root)] {
                 // Looked up at the click, not while building, as the menus are a separate part of
                 // the scene and may be absent.
                 auto* menus = Scripts::GUI::MenuReference::THIS;
                 GameObject* settings = menus ? menus->Settings.Get() : nullptr;
                 // Leaves before anything is hidden, so without a settings menu the pause panel
                 // stays up and the player still has a way on.
                 if (!settings) return;
                 if (root) root->SetActive(false);
                 settings->SetActive(true);
             });
    p.Button("Quit", panel, "button_red", "Quit", {0.5f, 1}, {320, 88}, {0, -420},
             &LevelExit::Quit);
    return root;
}

// --- The tutorial ------------------------------------------------------------------------------

void Tutorial(const Parts& p, LevelScreenBuilder::Built& built) {
    // Parent of the dimming, the hand and the caption's canvas, so that the presenter can show or
    // hide the tutorial with one object.
    GameObject* overlay = GameObject::Create("Tutorial");
    // The dimming lies over the board, under the lifted items (layer "UI", order 8).
    GameObject* dim = GameObject::Create("Dim", overlay);
    auto* shade = dim->AddComponent<Platform::SpriteRenderer>();
    shade->sprite = p.Sprite("white");
    shade->color = Color::FromBytes(16, 8, 30, 165);
    shade->SetSortingLayerName("UI");
    shade->sortingOrder = 2;
    // Handed out because its size is not set here.
    built.dim = dim;
    GameObject* hand = GameObject::Create("Hand", overlay);
    // The fingertip (the picture's top left) rests on the item the hand starts from.
    GameObject* picture = GameObject::Create("Picture", hand);
    // The shift is on the child, so the hand's own position can simply be that of an item.
    picture->transform()->SetLocalPosition({-0.22f, -0.03f, 0});
    auto* finger = picture->AddComponent<Platform::SpriteRenderer>();
    finger->sprite = p.Sprite("tutorial_hand");
    finger->SetSortingLayerName("UI");
    // Above the dimming at 2 and the lifted items at 8, so the hand is never covered by either.
    finger->sortingOrder = 12;
    auto* slide = hand->AddComponent<Scripts::Level::HandTutorial>();

    // Order 6 puts the caption over the cards at 0 and under the popups at 10, so the pause panel
    // covers it.
    auto* canvas = UIBuilder::CreateCanvas("TutorialCanvas", 6);
    canvas->gameObject()->SetParent(overlay);
    built.canvases.emplace_back(canvas);
    Image* caption = p.Frame("Caption", canvas->gameObject(), "panel");
    built.caption = caption->GetComponent<Platform::RectTransform>();
    // Frame leaves the background taking the pointer. This and the group below undo that for the
    // picture and its text, so moves can be made through the caption.
    caption->raycastTarget = false;
    caption->gameObject()->AddComponent<Platform::CanvasGroup>()->blocksRaycasts = false;
    Text* text =
        Parts::Label("Text", caption->gameObject(), "Swap two candies to line up three of a kind!",
                     30, kInk, {0.5f, 0.5f}, {640, 110}, {0, 0}, true);
    // Replaces the fixed box given above: the text now follows the caption's size with a margin of
    // 16.
    text->GetComponent<Platform::RectTransform>()->Stretch(16);
    overlay->SetActive(false);

    GameObject* go = GameObject::Create("TutorialManager");
    // Inactive while its fields are filled, so that the presenter does not wake before it has its
    // overlay, text and entries. It is switched on once they are set.
    go->SetActive(false);
    auto* presenter = go->AddComponent<Scripts::Level::TutorialManager>();
    presenter->tutorial = overlay;
    presenter->text = text->gameObject();
    // A bonus tutorial is shown in the first levels only.
    for (int i = 0; i < 5; ++i)
        presenter->tutorials.emplace_back(GameObject::Create("Entry" + std::to_string(i), go));
    // The hand is built before the presenter, so this link back can only be made here.
    slide->tutorialManager = presenter;
    go->SetActive(true);
    built.presenter = presenter;
}

}  // namespace

// The order matters: the pause menu is made first because the boost card and the pause panel both
// refer to it, and the cards must exist before they are placed and the limit label is looked up.
LevelScreenBuilder::Built LevelScreenBuilder::Build(const GameArt* art) {
    const Parts p(art);
    Built built;
    auto* screen = UIBuilder::CreateCanvas("Canvas", 0);
    GameObject* root = screen->gameObject();
    // Popups and banners lie over the cards; the pause menu listens for Escape there.
    auto* global = UIBuilder::CreateCanvas(kGlobalCanvas, 10);
    auto* pause = global->gameObject()->AddComponent<Scripts::Level::PauseMenu>();
    // Assigned before Tutorial runs, which appends its own canvas; assigning later would drop that
    // one.
    built.canvases = {screen, global};

    // Indexed by the layout's constants, so a card's slot in Built does not depend on the order of
    // creation.
    GameObject* cards[LevelScreenLayout::kCards]{};
    cards[LevelScreenLayout::Limit] = LimitCard(p, root);
    cards[LevelScreenLayout::Score] = ScoreCard(p, root);
    cards[LevelScreenLayout::Target] = TargetCard(p, root);
    cards[LevelScreenLayout::Boosts] = BoostCard(p, root, *pause, built);
    // The cards get the same corner and size here, a mere starting value. Their rects and groups
    // go into Built so that each card can be laid out and faded by itself.
    for (int i = 0; i < LevelScreenLayout::kCards; ++i) {
        built.cards[static_cast<std::size_t>(i)] =
            UIBuilder::Place(cards[i], {0, 0}, LevelScreenLayout::kPortraitReference);
        built.groups[static_cast<std::size_t>(i)] = cards[i]->AddComponent<Platform::CanvasGroup>();
    }
    // Must match the name given in LimitCard, since the result is used straight away.
    built.limitLabel = cards[LevelScreenLayout::Limit]->transform()->Find("Limit")->gameObject();
    built.movesAnchor = GameObject::Create("MovesAnchor");

    Banners(p, global->gameObject(), built);
    pause->panel = PausePanel(p, global->gameObject(), *pause);
    built.pause = pause;
    Tutorial(p, built);
    return built;
}

// Call it after Build, with the Built that Build returned. It hands over references and creates
// nothing.
void LevelScreenBuilder::Connect(const Built& built, Scripts::Level::LevelManager& controller) {
    controller.movesTransform = built.movesAnchor;
    controller.CompleteWord = built.completeWord;
    controller.FailedWord = built.failedWord;
    controller.NoMoreMatches = built.noMoreMatches;
    // Cleared first, so connecting again does not list a boost twice. The loop then skips buttons
    // that are gone and those without a BoostIcon, such as pause.
    controller.InGameBoosts.clear();
    for (const auto& button : built.buttons)
        if (auto* boost = button ? button->GetComponent<Scripts::Level::BoostIcon>() : nullptr)
            controller.InGameBoosts.emplace_back(boost);
    // Every score gained shows where it was won, in the colour of the item.
    controller.showPopupScores = true;
    // Six entries, one for each of GameArt::kColors, in the order of the item colours.
    controller.scoresColors = {Color::FromBytes(255, 120, 110), Color::FromBytes(255, 190, 90),
                               Color::FromBytes(255, 232, 110), Color::FromBytes(130, 230, 120),
                               Color::FromBytes(120, 190, 255), Color::FromBytes(210, 150, 255)};
    // Sized from the list above, so each colour has an outline even if the list changes.
    controller.scoresColorsOutline.assign(controller.scoresColors.size(),
                                          Color::FromBytes(60, 30, 70));
}

}  // namespace Toffola::Scenes
