/*
 * Builds the popups of the game's menus out of widgets and wires their buttons. Popup() makes the
 * common frame: a full layer tagged "Popup", a titled panel and an AnimationEventManager, whose
 * methods most buttons call. The functions for the single popups fill that frame, hand the widgets
 * to the component that runs the popup, and return the layer. BuildLevel and BuildAll store those
 * layers in a MenuReference, and the order of their calls decides which popup lies over which. The
 * spinning wheel differs from the rest, since its disc hangs under the camera and only its title
 * and buttons are UI.
 */
#include "scenes/MenuPopups.h"

#include <cmath>
#include <numbers>

#include "level_play/BoostIcon.h"
#include "level_play/Counter_.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "progress/AnimationEventManager.h"
#include "progress/BonusSpin.h"
#include "progress/BoostShop.h"
#include "progress/DailyReward.h"
#include "progress/LIFESAddCounter.h"
#include "progress/LifeShop.h"
#include "progress/LifeTimerDouble.h"
#include "progress/MenuReference.h"
#include "progress/MenuScreenServices.h"
#include "progress/PreFailed.h"
#include "progress/PrePlayInfo.h"
#include "progress/RewardIcon.h"
#include "progress/RewardWheel.h"
#include "progress/Tongue.h"
#include "scenes/GameArt.h"
#include "scenes/PlayerSettings.h"
#include "scenes/ProgressArt.h"

namespace Toffola::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::UIBuilder;
using Platform::Vector2;
using Scripts::GUI::AnimationEventManager;
using Scripts::Level::BoostType;

namespace {

constexpr int kText = AccountWidgets::kTextSize;
const Platform::Color kInk = AccountWidgets::kInk;

// A button action on a popup's menu component, safe once the popup is gone.
std::function<void()> On(AnimationEventManager* menu, void (AnimationEventManager::*op)()) {
    Ref<AnimationEventManager> ref(menu);
    return [ref, op] {
        if (auto* m = ref.Get()) (m->*op)();
    };
}
std::function<void()> OnObject(AnimationEventManager* menu,
                               void (AnimationEventManager::*op)(GameObject*), GameObject* arg) {
    // The same guard as in On(), for actions that also need to know which object they are about,
    // such as the pack or the button that was pressed.
    Ref<AnimationEventManager> ref(menu);
    Ref<GameObject> argument(arg);
    return [ref, op, argument] {
        // Only the menu is checked here. If the argument object has been destroyed while the menu
        // lives on, the method is called with null.
        if (auto* m = ref.Get()) (m->*op)(argument.Get());
    };
}

// A picture and a number side by side ("x3", "12").
Platform::Text* PriceTag(const AccountWidgets& ui, GameObject* parent, const std::string& name,
                         const std::string& text, Vector2 position, bool gem = true) {
    // The gem goes 70 to the left of the number and 3 lower: a position of {30, 24} puts it at
    // {-40, 27}. The label is returned so that callers can keep it or attach a component to it.
    auto* label = ui.Label(name, parent, text, 34, {120, 50}, position, AccountWidgets::kLight);
    label->bold = true;
    label->outline = 3;
    label->outlineColor = Platform::Color::FromBytes(40, 60, 20);
    if (gem) ui.Icon("Gem", parent, "icon_gem", {44, 44}, {position.x - 70, position.y + 3});
    return label;
}

}  // namespace

// Makes the frame that the other popups fill. The layer becomes the newest child of menus_, so it
// lies over popups built before it. The menu component sits on the layer, not on the panel.
// Without art the backdrop is a plain black at 60% instead of the dark picture.
MenuPopups::Built MenuPopups::Popup(const std::string& name, const std::string& title,
                                    Vector2 size) {
    auto* layer = UIBuilder::CreateImage(
        name, menus_, ui_.Sprite("panel_dark"), Platform::Image::Type::Simple,
        ui_.Sprite("panel_dark") ? Platform::Color::white() : Platform::Color{0, 0, 0, 0.6f});
    layer->gameObject()->tag = "Popup";
    GameObject* panel = ui_.Panel("Image", layer->gameObject(), title, size);
    auto* menu = layer->gameObject()->AddComponent<AnimationEventManager>();
    return {layer->gameObject(), panel, menu};
}

// Puts the round cross on the panel's top right corner. For a panel 600 wide x is 280 from the
// middle, and the negative y lifts the button 20 above the top edge, because the y of these
// widgets counts downwards.
void MenuPopups::CloseButton(const Built& popup, Vector2 panelSize) {
    auto* close =
        ui_.Button("Close", popup.panel, "", "button_red", {72, 72}, {panelSize.x / 2 - 20, -20},
                   On(popup.menu, &AnimationEventManager::CloseMenu));
    ui_.Icon("X", close->gameObject(), "icon_close", {40, 40}, {0, 16});
}

// The popup shown before a level: stars, target and three boosts to take along. PrePlayInfo
// receives the title, the lit stars and the target label, which stays empty here.
GameObject* MenuPopups::MenuPlay() {
    const Vector2 size{600, 620};
    Built p = Popup("MenuPlay", "Level", size);
    auto* info = p.layer->AddComponent<Scripts::GUI::PrePlayInfo>();
    // The title label was made inside the panel by Popup(), so it is fetched by its path. The
    // result of Find is used unchecked: renaming "Header" or "Title" in the panel breaks this
    // line.
    info->title = p.panel->transform()->Find("Header/Title")->GetComponent<Platform::Text>();
    for (int i = 1; i <= 3; ++i) {
        // Gives x = -120, 0 and 120 for stars 1, 2 and 3. The middle star has the smaller y and so
        // stands 20 higher than its neighbours.
        const float x = (static_cast<float>(i) - 2) * 120;
        // The dark star is made first so that the lit one covers it at the same spot. Only the lit
        // stars go into info->stars, and hiding one uncovers the dark star beneath.
        ui_.Icon("StarOff" + std::to_string(i), p.panel, "star_off", {100, 100},
                 {x, i == 2 ? 80.0f : 100.0f});
        auto* on = ui_.Icon("Star" + std::to_string(i), p.panel, "star_on", {100, 100},
                            {x, i == 2 ? 80.0f : 100.0f});
        info->stars.emplace_back(on->gameObject());
    }
    info->target = ui_.Label("Target", p.panel, "", kText, {520, 80}, {0, 210});
    ui_.Label("BoostersTitle", p.panel, "Boosters for this level", 26, {520, 40}, {0, 300});
    auto* boosters = UIBuilder::CreateRect("Boosters", p.panel);
    // Place takes an offset from the anchor with y pointing up, so -350 is 350 below the panel's
    // top. The ui_ helpers used around it take the same distance as a positive number.
    UIBuilder::Place(boosters, {0.5f, 1.0f}, {520, 120}, {0, -350});
    const std::pair<BoostType, const char*> kinds[] = {
        {BoostType::MulticolorCandy, "item_multicolor"},
        {BoostType::Packages, "item_package_1"},
        {BoostType::Stripes, "item_striped_h_4"}};
    // The x values are -160, 0 and 160, which leaves 30 between buttons 130 wide. The order of
    // kinds sets both the place and the name, from Boost1 to Boost3.
    for (int i = 0; i < 3; ++i) {
        auto* button =
            ui_.Button("Boost" + std::to_string(i + 1), boosters->gameObject(), "", "button_blue",
                       {130, 110}, {(static_cast<float>(i) - 1) * 160, 0});
        ui_.Icon("Icon", button->gameObject(), kinds[i].second, {80, 80}, {0, 12});
        auto* icon = button->gameObject()->AddComponent<Scripts::Level::BoostIcon>();
        icon->type = kinds[i].first;
        icon->services = std::make_shared<Scripts::GUI::MenuScreenServices>();
        // Ticks the boost for the level (it waits for the level's controller), or offers it
        // in the shop when none is owned.
        Ref<Scripts::Level::BoostIcon> iconRef(icon);
        button->onClick.Add([iconRef] {
            if (auto* boost = iconRef.Get()) boost->ActivateBoost();
        });
        auto* check = ui_.Icon("Check", button->gameObject(), "icon_check", {56, 56}, {40, 8});
        // The boost starts unticked. The plus mark below is left visible, and both are handed to
        // the BoostIcon, which owns their state from then on.
        check->gameObject()->SetActive(false);
        icon->checkMark = check->gameObject();
        auto* count = ui_.Label("Count", button->gameObject(), "0", 26, {50, 36}, {44, 74},
                                AccountWidgets::kLight);
        count->bold = true;
        icon->countText = count;
        auto* plus = ui_.Icon("Plus", button->gameObject(), "icon_plus", {36, 36}, {-44, 72});
        icon->buyMark = plus->gameObject();
    }
    ui_.Button("Play", p.panel, "Play", "button_green", {300, 96}, {0, 500},
               On(p.menu, &AnimationEventManager::Play), 40);
    CloseButton(p, size);
    return p.layer;
}

// The shop for lives: a row of hearts, the time to the next life and one button that refills them.
GameObject* MenuPopups::LiveShop() {
    // Room under the refill for the video button the advertising adds at 500.
    const Vector2 size{600, 600};
    Built p = Popup("LiveShop", "Lives", size);
    p.layer->AddComponent<Scripts::GUI::LifeShop>();
    // Five hearts at x = -180, -90, 0, 90 and 180. They are plain pictures and no component gets a
    // reference to them.
    for (int i = 0; i < 5; ++i)
        ui_.Icon("Heart" + std::to_string(i), p.panel, "icon_heart", {80, 80},
                 {(static_cast<float>(i) - 2) * 90, 90});
    ui_.Label("Info", p.panel, "Refill all your lives now", kText, {520, 50}, {0, 200});
    auto* timer = ui_.Label("NextLife", p.panel, "", 26, {520, 44}, {0, 260});
    // The timer component sits on the very label it writes to, so label and timer are switched on
    // and off together.
    auto* twice = timer->gameObject()->AddComponent<Scripts::Core::LifeTimerDouble>();
    twice->text = timer;
    auto* buttons = UIBuilder::CreateRect("Buttons", p.panel);
    UIBuilder::Place(buttons, {0.5f, 1.0f}, {520, 140}, {0, -340});
    auto* buy =
        ui_.Button("BuyLife", buttons->gameObject(), "", "button_green", {300, 100}, {0, 10});
    // BuyLife receives the button's own object, the one that carries the "Price" label as a child.
    buy->onClick.Add(OnObject(p.menu, &AnimationEventManager::BuyLife, buy->gameObject()));
    PriceTag(ui_, buy->gameObject(), "Price", "12", {30, 24});
    CloseButton(p, size);
    return p.layer;
}

// One popup serves all kinds of boost. The BoostShop component gets references to the title,
// picture, count, description and price, so the values set here are only what stands there before
// it fills them in.
GameObject* MenuPopups::BoostShop() {
    const Vector2 size{600, 600};
    Built p = Popup("BoostShop", "Boost", size);
    auto* shop = p.layer->AddComponent<Scripts::GUI::BoostShop>();
    shop->nameLabel = p.panel->transform()->Find("Header/Title")->GetComponent<Platform::Text>();
    shop->iconImage = ui_.Icon("Icon", p.panel, "item_striped_h_4", {150, 150}, {0, 70});
    shop->countLabel = ui_.Label("Count", p.panel, "x3", 40, {200, 56}, {0, 230}, kInk);
    shop->countLabel->bold = true;
    shop->descriptionLabel = ui_.Label("Description", p.panel, "", 26, {520, 110}, {0, 300});
    // The purchase belongs to the shop component and not to the menu, so On() does not fit. The
    // handler holds a Ref and does nothing once the shop is gone.
    Ref<Scripts::GUI::BoostShop> ref(shop);
    auto* buy = ui_.Button("Buy", p.panel, "", "button_green", {300, 100}, {0, 440}, [ref] {
        if (ref) ref->BuyBoost();
    });
    shop->priceLabel = PriceTag(ui_, buy->gameObject(), "Price", "0", {30, 24});
    CloseButton(p, size);
    return p.layer;
}

GameObject* MenuPopups::GemsShop() {
    // Room under the packs for the video button the advertising adds at 575.
    const Vector2 size{600, 680};
    Built p = Popup("GemsShop", "Gems", size);
    // Each pair holds the number of gems in the pack and the price text shown on its button.
    const std::pair<int, const char*> packs[] = {{50, "0.99"}, {150, "2.49"}, {400, "4.99"}};
    for (int i = 0; i < 3; ++i) {
        // The rows start at -110, -260 and -410. A step of 150 with a height of 130 leaves a gap
        // of 20 between packs.
        auto* pack = ui_.Panel("Pack" + std::to_string(i + 1), p.panel, "", {500, 130},
                               {0.5f, 1.0f}, {0, -110 - 150 * static_cast<float>(i)});
        ui_.Icon("Gem", pack, "icon_gem", {80, 80}, {-190, 25});
        ui_.Label("Count", pack, std::to_string(packs[i].first), 40, {140, 60}, {-80, 35}, kInk)
            ->bold = true;
        auto* buy = ui_.Button("Buy", pack, "", "button_orange", {200, 80}, {130, 25});
        // The handler passes the whole pack and not the button, since all three buttons are called
        // "Buy" and only the names Pack1 to Pack3 tell the rows apart.
        buy->onClick.Add(OnObject(p.menu, &AnimationEventManager::Buy, pack));
        // The last argument leaves the gem picture out, because this figure is not an amount of
        // gems.
        PriceTag(ui_, buy->gameObject(), "Price", packs[i].second, {0, 16}, false);
    }
    CloseButton(p, size);
    return p.layer;
}

// Asks before logging out. There is no corner cross, so the two answers are the only buttons that
// lead out of it.
GameObject* MenuPopups::LogOut() {
    const Vector2 size{560, 380};
    Built p = Popup("LogOut", "Log out", size);
    // The menu component is told that its own layer is the log out window, so Yes and No act on
    // this popup.
    p.menu->LogOut = p.layer;
    ui_.Label("Question", p.panel, "Do you want to log out?", kText, {480, 80}, {0, 100});
    ui_.Button("Yes", p.panel, "Yes", "button_red", {200, 90}, {-120, 230},
               On(p.menu, &AnimationEventManager::LogOutOk));
    ui_.Button("No", p.panel, "No", "button_green", {200, 90}, {120, 230},
               On(p.menu, &AnimationEventManager::NoLogOut));
    return p.layer;
}

// Builds the settings with four switches. The log out window is built beforehand and passed in,
// because this popup's menu component needs a reference to it.
GameObject* MenuPopups::Settings(GameObject* logOut) {
    const Vector2 size{560, 720};
    Built p = Popup("Settings", "Settings", size);
    p.menu->LogOut = logOut;
    // Runs the same action as the "No" button of the log out window. The field above is assigned
    // first so that the call already has the window.
    p.menu->NoLogOut();
    // Two rows of switches: sound and music (the mixer), the full screen and the item set.
    struct Switch {
        const char* name;
        const char* caption;
        const char* icon;
        // Gets the cross that marks the switch as off. Sound and music pass it on to the menu; the
        // full screen and item set switches ignore it and call PlayerSettings directly.
        std::function<void(GameObject* off)> flip;
    };
    Ref<AnimationEventManager> menu(p.menu);
    const Switch switches[] = {
        {"Sound", "Sound", "icon_sound",
         [menu](GameObject* off) {
             if (menu) menu->SoundOff(off);
         }},
        {"Music", "Music", "icon_music",
         [menu](GameObject* off) {
             if (menu) menu->MusicOff(off);
         }},
        {PlayerSettings::kFullscreen, "Full screen", "icon_fullscreen",
         [](GameObject*) { PlayerSettings::ToggleFullscreen(); }},
        {PlayerSettings::kItemSet, "Colour-blind", "icon_shapes",
         [](GameObject*) { PlayerSettings::ToggleItemSet(); }},
    };
    for (int i = 0; i < 4; ++i) {
        // Lays the switches out two by two: i % 2 gives x = -120 or 120, and the integer division
        // i / 2 gives y = 80 or 300. Switch 2, for example, lands at {-120, 300}. Dividing after
        // the cast would give every switch a row of its own.
        const float x = (static_cast<float>(i % 2) * 2 - 1) * 120;
        const float y = 80 + static_cast<float>(i / 2) * 220;
        auto* button = ui_.Button(switches[i].name, p.panel, "", "button_blue", {140, 140}, {x, y});
        ui_.Icon("Icon", button->gameObject(), switches[i].icon, {84, 84}, {0, 24});
        auto* off = ui_.Icon("Off", button->gameObject(), "icon_cross", {104, 104}, {0, 18});
        // Every cross starts hidden, which means "on", whatever the stored setting is.
        off->gameObject()->SetActive(false);
        // The function is copied into the handler because the switches array ends with this call.
        // The marker is checked first, so flip never receives null.
        button->onClick.Add([flip = switches[i].flip, marker = Ref<GameObject>(off->gameObject())] {
            if (marker) flip(marker.Get());
        });
        ui_.Label(std::string(switches[i].name) + "Name", p.panel, switches[i].caption, 26,
                  {220, 40}, {x, y + 150});
    }
    ui_.Button("Done", p.panel, "Close", "button_orange", {260, 90}, {0, 560},
               On(p.menu, &AnimationEventManager::CloseMenu));
    return p.layer;
}

// Shows what the player was given. RewardIcon gets the pictures, the holder and two empty labels
// to fill.
GameObject* MenuPopups::Reward() {
    const Vector2 size{540, 520};
    Built p = Popup("Reward", "Reward", size);
    auto* contents = p.layer->AddComponent<Scripts::GUI::RewardIcon>();
    // The order matters to whoever picks by index: gems are 0 and the life is 1. Both lie on the
    // same spot, so they are meant to be seen one at a time.
    contents->icons.emplace_back(
        ui_.Icon("Gems", p.panel, "icon_gem", {160, 160}, {0, 70})->gameObject());
    contents->icons.emplace_back(
        ui_.Icon("Life", p.panel, "icon_heart", {160, 160}, {0, 70})->gameObject());
    auto* holder = UIBuilder::CreateRect("Holder", p.panel);
    UIBuilder::Place(holder, {0.5f, 1.0f}, {100, 100}, {0, -150});
    contents->iconHolder = holder->gameObject();
    contents->title = ui_.Label("Title", p.panel, "", 34, {480, 50}, {0, 260}, kInk);
    contents->title->bold = true;
    contents->caption = ui_.Label("Caption", p.panel, "", kText, {480, 44}, {0, 320});
    ui_.Button("Ok", p.panel, "OK", "button_green", {240, 90}, {0, 400},
               On(p.menu, &AnimationEventManager::CloseMenu));
    return p.layer;
}

// Seven day boxes and a single Claim button. There is no corner cross, so Claim is the only button
// in the popup.
GameObject* MenuPopups::Daily() {
    const Vector2 size{640, 640};
    Built p = Popup("Daily", "Daily reward", size);
    auto* daily = p.layer->AddComponent<Scripts::GUI::DailyReward>();
    const int amounts[] = {5, 10, 15, 20, 25, 30, 50};
    for (int i = 0; i < 7; ++i) {
        // Four boxes in the first row at x = -210, -70, 70 and 210, then three in the second at
        // -140, 0 and 140. Day 5 has i = 4 and so starts the second row at -140.
        const float x =
            i < 4 ? (static_cast<float>(i) - 1.5f) * 140 : (static_cast<float>(i) - 5) * 140;
        const float y = i < 4 ? 90 : 280;
        GameObject* box = ui_.Panel("Day" + std::to_string(i + 1), p.panel, "", {126, 170},
                                    {0.5f, 1.0f}, {x, -y});
        auto* day = box->AddComponent<Scripts::GUI::DayReward>();
        ui_.Label("Name", box, "Day " + std::to_string(i + 1), 22, {120, 30}, {0, 12});
        ui_.Icon("Gem", box, "icon_gem", {60, 60}, {0, 46});
        // The amount reaches the DayReward only as the text of this label. No separate number is
        // stored with it here.
        day->amount =
            ui_.Label("Amount", box, std::to_string(amounts[i]), 30, {120, 40}, {0, 110}, kInk);
        day->amount->bold = true;
        day->passedMark = ui_.Icon("Passed", box, "icon_check", {70, 70}, {0, 40})->gameObject();
        day->currentMark = ui_.Icon("Current", box, "star_on", {40, 40}, {46, -6})->gameObject();
        // A day still ahead has no picture of its own, but the field gets an empty object so that
        // all three marks can be handled alike.
        day->aheadMark = UIBuilder::CreateRect("Ahead", box)->gameObject();
        // The list is filled in day order, so index 0 is day 1.
        daily->days.emplace_back(day);
    }
    Ref<Scripts::GUI::DailyReward> ref(daily);
    ui_.Button("Claim", p.panel, "Claim", "button_green", {260, 90}, {0, 500}, [ref] {
        if (ref) ref->Ok();
    });
    return p.layer;
}

// Builds the lucky wheel in two halves: a UI layer with the title and buttons, and a wheel under
// the camera. The layer is put together by hand because the backdrop made by Popup() would cover
// the wheel. The reward popup must exist already, as it is stored in the component.
GameObject* MenuPopups::BonusSpin(GameObject* camera, GameObject* reward) {
    // The wheel is a body in the world turned by the physics step; the popup leaves the middle
    // of the screen to it and holds the title and the buttons.
    auto* layer = UIBuilder::CreateRect("BonusSpin", menus_);
    layer->Stretch(0);
    layer->gameObject()->tag = "Popup";
    auto* menu = layer->gameObject()->AddComponent<AnimationEventManager>();
    auto* spin = layer->gameObject()->AddComponent<Scripts::GUI::BonusSpin>();
    auto* ribbon = UIBuilder::CreateImage("Title", layer->gameObject(), ui_.Sprite("panel_header"),
                                          Platform::Image::Type::Sliced);
    // The ribbon is decoration, so it must not catch clicks.
    ribbon->raycastTarget = false;
    UIBuilder::Place(ribbon, {0.5f, 1.0f}, {420, 80}, {0, -130});
    auto* title = UIBuilder::CreateText("Text", ribbon->gameObject(), "Lucky wheel",
                                        AccountWidgets::kTitleSize);
    title->bold = true;
    title->outline = 3;
    title->outlineColor = Platform::Color::FromBytes(110, 20, 60);
    GameObject* panel =
        ui_.Panel("Image", layer->gameObject(), "", {600, 190}, {0.5f, 0.0f}, {0, 60});
    auto* buy = ui_.Button("BuyPlay", panel, "", "button_green", {300, 110}, {-70, 40});
    Ref<Scripts::GUI::BonusSpin> ref(spin);
    buy->onClick.Add([ref] {
        if (ref) ref->BuyStartSpin();
    });
    spin->buyButton = buy;
    spin->priceButton = ui_.Label("Price", buy->gameObject(), "Free", 40, {160, 60}, {30, 22},
                                  AccountWidgets::kLight);
    spin->priceButton->bold = true;
    spin->priceButton->outline = 3;
    spin->coins = ui_.Icon("Gem", buy->gameObject(), "icon_gem", {52, 52}, {-80, 28})->gameObject();
    auto* close = ui_.Button("Close", panel, "Close", "button_red", {170, 90}, {170, 50},
                             On(menu, &AnimationEventManager::CloseMenu));
    spin->closeButton = close->gameObject();
    spin->rewardWindow = reward;

    // The wheel: a dimmed backdrop, the turning disc with its segments and pegs, the pointer.
    GameObject* wheelRoot = GameObject::Create("Wheel", camera);
    // As a child of the camera the wheel keeps its place on the screen wherever the camera moves.
    // It is not a child of the popup's layer, so hiding the layer does not hide it; BonusSpin gets
    // it in spin->wheel for that.
    wheelRoot->transform()->SetLocalPosition({0, 0.7f, 10});
    auto* dim = GameObject::Create("Backdrop", wheelRoot)->AddComponent<Platform::SpriteRenderer>();
    dim->sprite = ui_.Sprite("panel_dark");
    dim->gameObject()->transform()->SetLocalScale({400, 400, 1});  // over the whole map
    // The wheel's parts are stacked by sorting order: backdrop 100, disc 101, segment pictures
    // 102, amounts 103, pointer 104.
    dim->sortingOrder = 100;
    GameObject* disc = GameObject::Create("Disc", wheelRoot);
    disc->transform()->SetLocalScale({1.2f, 1.2f, 1});
    auto* face = disc->AddComponent<Platform::SpriteRenderer>();
    face->sprite = ui_.Sprite("wheel");
    face->sortingOrder = 101;
    // The body sits on the disc, so segments and pegs turn with it as children, while the pointer
    // and the backdrop stay still. The drag is what slows a spin down.
    auto* body = disc->AddComponent<Platform::Rigidbody2D>();
    body->angularDrag = 1.2f;
    spin->wheel = wheelRoot;
    spin->rb = body;
    struct Segment {
        BoostType type;
        int count;
        const char* sprite;
        const char* description;
    };
    // Listed clockwise from the top, in step with the painted wheel. The type None stands for
    // gems, and the other types give boosts with a description.
    const Segment segments[] = {{BoostType::None, 5, "icon_gem", ""},
                                {BoostType::Stripes, 2, "item_striped_h_0", "Striped sweets"},
                                {BoostType::None, 10, "icon_gem", ""},
                                {BoostType::Packages, 1, "item_package_2", "A wrapped sweet"},
                                {BoostType::None, 20, "icon_gem", ""},
                                {BoostType::MulticolorCandy, 1, "item_multicolor", "A colour bomb"},
                                {BoostType::None, 8, "icon_gem", ""},
                                {BoostType::Bomb, 1, "item_timebomb_5", "A bomb"}};
    const float pi = std::numbers::pi_v<float>;
    // The loop below indexes segments with this count, so the constant must not be larger than the
    // eight entries of the table.
    const int n = ProgressArt::kWheelSegments;
    for (int i = 0; i < n; ++i) {
        // Segment i's middle, clockwise from straight up (as the picture is painted).
        const float a = pi / 2 - 2 * pi * (static_cast<float>(i) + 0.5f) / n;
        GameObject* s = GameObject::Create("Segment" + std::to_string(i + 1), disc);
        s->transform()->SetLocalPosition({1.45f * std::cos(a), 1.45f * std::sin(a), 0});
        // Turns the picture so that its top points away from the hub. With eight segments the
        // first one lies at 67.5 degrees and is rotated by -22.5.
        s->transform()->SetLocalRotation(a * 180 / pi - 90);
        auto* picture = s->AddComponent<Platform::SpriteRenderer>();
        picture->sprite = ui_.Sprite(segments[i].sprite);
        picture->sortingOrder = 102;
        s->transform()->SetLocalScale({0.8f, 0.8f, 1});
        auto* reward = s->AddComponent<Scripts::GUI::RewardWheel>();
        reward->type = segments[i].type;
        reward->count = segments[i].count;
        reward->description = segments[i].description;
        // Only gem segments show their number on the wheel. The text sits below the picture in the
        // segment's own turned frame, which is towards the hub.
        if (segments[i].type == BoostType::None) {
            auto* amount = GameObject::Create("Amount", s)->AddComponent<Platform::TextMesh>();
            amount->text = std::to_string(segments[i].count);
            amount->characterSize = 0.45f;
            amount->sortingOrder = 103;
            amount->transform()->SetLocalPosition({0, -0.55f, 0});
        }
        // Kept in the same order as the table, so an index in spin->boosts matches the segment
        // clockwise from the top.
        spin->boosts.emplace_back(reward);
        // Without the half step used for the middles, a peg falls on the border between two
        // segments. With eight segments peg 1 is straight up at 90 degrees and peg 2 is at 45.
        const float peg = pi / 2 - 2 * pi * static_cast<float>(i) / n;
        GameObject* pin = GameObject::Create("Peg" + std::to_string(i + 1), disc);
        pin->transform()->SetLocalPosition({2.26f * std::cos(peg), 2.26f * std::sin(peg), 0});
        pin->AddComponent<Platform::CircleCollider2D>()->radius = 0.08f;
    }
    // The pointer hangs under the wheel's root and not the disc, so it does not turn. The disc's
    // scale brings the pegs to 2.26 * 1.2 = 2.71 from the centre; the pointer at 2.95 is 0.24 away
    // from a peg at the top, within its radius of 0.3.
    GameObject* pointer = GameObject::Create("Tongue", wheelRoot);
    pointer->transform()->SetLocalPosition(
        {0, 2.95f, 0});  // over the rim, its collider on the pegs
    auto* tip = pointer->AddComponent<Platform::SpriteRenderer>();
    tip->sprite = ui_.Sprite("wheel_pointer");
    tip->sortingOrder = 104;
    auto* tipCollider = pointer->AddComponent<Platform::CircleCollider2D>();
    tipCollider->radius = 0.3f;
    // As a trigger the pointer notices the pegs passing without pushing against them, so it does
    // not brake the disc.
    tipCollider->isTrigger = true;
    pointer->AddComponent<Scripts::GUI::Tongue>();
    // Switched off last, when everything is in place. Only the wheel is hidden here; the popup's
    // layer is returned as it was built.
    wheelRoot->SetActive(false);
    return layer->gameObject();
}

// The popup for a won level. The stars and the score are not handed to any component, so code that
// fills them has to find them by name; keep the names when changing the layout.
GameObject* MenuPopups::MenuComplete() {
    const Vector2 size{600, 600};
    Built p = Popup("MenuComplete", "Level complete!", size);
    for (int i = 1; i <= 3; ++i) {
        const float x = (static_cast<float>(i) - 2) * 150;
        const float y = i == 2 ? 60 : 90;
        ui_.Icon("StarOff" + std::to_string(i), p.panel, "star_off", {130, 130}, {x, y});
        ui_.Icon("Star" + std::to_string(i), p.panel, "star_on", {130, 130}, {x, y});
    }
    ui_.Label("ScoreTitle", p.panel, "Score", kText, {300, 40}, {0, 260});
    auto* score = ui_.Label("Score", p.panel, "0", 56, {400, 80}, {0, 300}, kInk);
    score->bold = true;
    ui_.Button("Map", p.panel, "Map", "button_orange", {220, 90}, {-130, 450},
               On(p.menu, &AnimationEventManager::CloseMenu));
    ui_.Button("Next", p.panel, "Next", "button_green", {220, 90}, {130, 450},
               On(p.menu, &AnimationEventManager::Next));
    return p.layer;
}

// The popup for a lost level. The description starts empty and carries a Counter_ with no field
// set here, so the object's name "FailedDescription" should be kept as it is.
GameObject* MenuPopups::MenuFailed() {
    const Vector2 size{600, 560};
    Built p = Popup("MenuFailed", "Level failed", size);
    ui_.Label("Info", p.panel, "Targets", kText, {500, 40}, {0, 90});
    // Why the level was lost (the level's target kind says it).
    ui_.Label("FailedDescription", p.panel, "", kText, {500, 80}, {0, 260}, kInk)
        ->gameObject()
        ->AddComponent<Scripts::Level::Counter_>();
    for (const char* name : {"TargetCheck2", "TargetUnCheck2"}) {
        // The seventh letter picks the picture: "TargetCheck2" has a 'C' there and gets the tick,
        // "TargetUnCheck2" has a 'U' and gets the cross. Both share one spot and start hidden.
        auto* mark = ui_.Icon(name, p.panel, name[6] == 'C' ? "icon_check" : "icon_cross",
                              {110, 110}, {0, 150});
        mark->gameObject()->SetActive(false);
    }
    ui_.Button("Map", p.panel, "Map", "button_orange", {220, 90}, {-130, 400},
               On(p.menu, &AnimationEventManager::Play));
    ui_.Button("Retry", p.panel, "Retry", "button_green", {220, 90}, {130, 400},
               On(p.menu, &AnimationEventManager::Again));
    return p.layer;
}

// The offer to go on before the level counts as lost. One popup covers two cases, a limit that ran
// out and a bomb that went off, each with its own group of texts above shared buttons.
GameObject* MenuPopups::PreFailed() {
    const Vector2 size{620, 600};
    Built p = Popup("PreFailed", "", size);
    auto* offer = p.layer->AddComponent<Scripts::GUI::PreFailed>();
    auto* banner = UIBuilder::CreateRect("Banner", p.panel);
    banner->Stretch(0);
    GameObject* limit = UIBuilder::CreateRect("Limit", banner->gameObject())->gameObject();
    ui_.Label("Text", limit, "Out of moves!", 44, {560, 70}, {0, 50}, kInk)->bold = true;
    auto* icon = ui_.Icon("Icon", limit, "icon_hand", {100, 100}, {-150, 140});
    // The hand is the picture to start with. The clock sprite is handed over as well, so the same
    // image can be changed when time was the limit.
    offer->limitIcon = icon;
    offer->spriteTime = ui_.Sprite("icon_clock");
    ui_.Label("Offer", limit, "+5 moves to finish the level", kText, {380, 90}, {60, 145});
    GameObject* bomb = UIBuilder::CreateRect("Bomb", banner->gameObject())->gameObject();
    ui_.Label("Text", bomb, "A bomb went off!", 44, {560, 70}, {0, 50}, kInk)->bold = true;
    ui_.Icon("Icon", bomb, "item_timebomb_0", {110, 110}, {-150, 140});
    ui_.Label("Offer", bomb, "+5 turns on every bomb", kText, {380, 90}, {60, 145});
    // Just one of the two groups may be visible, as their texts overlap. The limit is the one
    // shown at first.
    bomb->SetActive(false);
    // The position in the list is the case: 0 for the limit, 1 for the bomb.
    offer->objects = {Ref<GameObject>(limit), Ref<GameObject>(bomb)};
    // The buttons sit beside the two groups and not inside them, so switching between the cases
    // leaves them in place.
    auto* buttons = UIBuilder::CreateRect("Buttons", banner->gameObject());
    buttons->Stretch(0);
    auto* buy = ui_.Button("Buy", buttons->gameObject(), "", "button_green", {300, 100}, {0, 270});
    buy->onClick.Add(OnObject(p.menu, &AnimationEventManager::BuyFailed, buy->gameObject()));
    // The level's own price of a continue, which is what the button charges.
    PriceTag(ui_, buy->gameObject(), "FailedPrice", "", {30, 24})
        ->gameObject()
        ->AddComponent<Scripts::Level::Counter_>();
    offer->buyButton = buy;
    auto* video = ui_.Button("Video", buttons->gameObject(), "Watch a video", "button_blue",
                             {300, 80}, {0, 385}, On(p.menu, &AnimationEventManager::ShowAds), 26);
    offer->videoButton = video->gameObject();
    ui_.Button("GiveUp", buttons->gameObject(), "Give up", "button_red", {240, 80}, {0, 475},
               On(p.menu, &AnimationEventManager::GiveUp), 28);
    return p.layer;
}

// Registers a recipe instead of building the popup: it runs whenever the template is created, with
// the parent given then. It captures only the art pointer, so the art has to outlive the
// registration. The local builders may end with the call because the button handlers hold a Ref to
// the menu component alone.
void MenuPopups::RegisterRate(const GameArt* art) {
    Platform::Templates::Register("Prefabs/Rate", [art](GameObject* parent) {
        AccountWidgets ui(art);
        MenuPopups popups(art, parent);
        Built p = popups.Popup("Rate", "Rate us", {560, 420});
        ui.Label("Question", p.panel, "Do you like the game? Tell others!",
                 AccountWidgets::kTextSize, {480, 90}, {0, 100});
        ui.Button("GoRate", p.panel, "Rate", "button_green", {240, 90}, {-120, 260},
                  On(p.menu, &AnimationEventManager::GoRate));
        ui.Button("Later", p.panel, "Later", "button_grey", {200, 90}, {130, 260},
                  On(p.menu, &AnimationEventManager::CloseMenu));
        return p.layer;
    });
}

void MenuPopups::BuildLevel(Scripts::GUI::MenuReference& reference) {
    // Later popups lie over earlier ones: the shops and the reward over the offers that open
    // them.
    reference.MenuComplete = MenuComplete();
    reference.MenuFailed = MenuFailed();
    reference.PreFailed = PreFailed();
    // The log out window is built first, as the argument. The reference keeps no field for it; the
    // settings' menu component holds it.
    reference.Settings = Settings(LogOut());
    reference.LiveShop = LiveShop();
    reference.BoostShop = BoostShop();
    reference.GemsShop = GemsShop();
    reference.Reward = Reward();
}

// Builds the popups of the map. BuildLevel has to run before BonusSpin, which takes the finished
// reward popup. MenuPlay and Daily come first and so lie below all the others.
void MenuPopups::BuildAll(Scripts::GUI::MenuReference& reference, GameObject* camera) {
    reference.MenuPlay = MenuPlay();
    reference.Daily = Daily();
    BuildLevel(reference);
    reference.BonusSpin = BonusSpin(camera, reference.Reward.Get());
    // The wheel sells spins for gems and shows what it gave.
    reference.GemsShop->transform()->SetAsLastSibling();
    // BonusSpin was added after these two and would cover them. Moving the shop first and the
    // reward second leaves the reward on top of everything.
    reference.Reward->transform()->SetAsLastSibling();
}

}  // namespace Toffola::Scenes
