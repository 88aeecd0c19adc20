/*
 * Builds the sign-in and menu screen in code: a controller, a set of form panels, popup windows
 * opened from the welcome panel, and notices over them. Each builder function creates its widgets,
 * stores them in the fields of an account component, and gives the buttons callbacks that lead
 * back to that component or to the published kt_Portalis. Build runs these functions in an order
 * that matters, because panels are kept in a list by order of creation, later functions use what
 * earlier ones stored, and siblings made later lie on top. RegisterTemplates separately records
 * factories for the database holder and for a ranking row, which run when the template is asked
 * for.
 */
#include "scenes/MainSceneBuilder.h"

#include "accounts/kt_BanSystem.h"
#include "accounts/kt_ChangePassword.h"
#include "accounts/kt_DataBase.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_RankingPro.h"
#include "accounts/kt_RankingUIPro.h"
#include "accounts/kt_ResetPassword.h"
#include "accounts/kt_SignIn.h"
#include "accounts/kt_SignUp.h"
#include "accounts/kt_UserProfile.h"
#include "accounts/kt_UserSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/AccountWidgets.h"
#include "scenes/GameArt.h"
#include "scenes/OrientationLayout.h"
#include "scenes/PlayerSettings.h"
#include "scenes/SaveProblemNotice.h"

namespace Toffola::Scenes {

using namespace Accounts;
using Platform::GameObject;
using Platform::Ref;
using Platform::UIBuilder;
using Platform::Vector2;
using Content = Platform::InputField::ContentType;

namespace {

constexpr Vector2 kPanelSize{640, 760};
constexpr Vector2 kWide{540, 72};
// The step between stacked fields of kWide's height: 72 for the field and 20 of gap.
constexpr float kRow = 92;

// The controller of the panels' buttons: reached through its published instance, so a button
// never holds it past its life.
void Go(int panel) {
    // With no controller alive the click does nothing.
    if (kt_Portalis* p = kt_Portalis::Instance) p->ChangePanel(panel);
}

// A short dip of the panel's scale, from 1 to 0.94 at 0.15 s and back to 1 at 0.3 s. The curve
// starts and ends at 1, so the idle state, which has no clip, finds the panel at full size. The
// state names are plain strings, so code that plays "change" has to spell it the same way.
std::shared_ptr<Platform::AnimatorController> PanelAnimation() {
    auto clip = std::make_shared<Platform::AnimationClip>("change", 0.3f);
    clip->AddCurve(Platform::AnimationClip::Property::Scale, {{0, 1}, {0.15f, 0.94f}, {0.3f, 1}});
    auto controller = std::make_shared<Platform::AnimatorController>();
    controller->AddState("idle", nullptr);
    controller->AddState("change", clip);
    controller->AddTransition("change", "idle", {}, true, 1);
    return controller;
}

// What the panel functions share. It holds a reference and raw pointers and owns nothing, so it is
// good only while Build, whose local `ui` it refers to, is running; callbacks must not capture it.
struct Built {
    const AccountWidgets& ui;
    kt_Portalis* portalis;
    GameObject* panels;
};

// Appends the panel to the controller's list, so the order of calls is the order of the list.
// Inserting or moving a call shifts the panels after it, and the kt_Portalis constants given to Go
// have to be kept in step.
GameObject* NewPanel(const Built& b, const std::string& name, const std::string& title) {
    GameObject* panel = b.ui.Panel(name, b.panels, title, kPanelSize);
    b.portalis->Panels.emplace_back(panel);
    return panel;
}

void SignInPanel(const Built& b) {
    GameObject* p = NewPanel(b, "SignIn", "Sign in");
    auto* form = p->AddComponent<kt_SignIn>();
    form->UserNameInput = b.ui.Field("UserName", p, "User name", kWide, {0, 84});
    form->PasswordInput = b.ui.Field("Password", p, "Password", kWide, {0, 168}, Content::Password);
    form->RememberToggle = b.ui.Toggle("Remember", p, "Remember me", {540, 56}, {0, 252});
    // The click comes long after this function has returned, so the callback keeps a Ref to the
    // form and tests it before use. The other forms and windows do the same.
    Ref<kt_SignIn> self = form;
    b.ui.Button("SignInButton", p, "Sign in", "button_green", {540, 84}, {0, 326}, [self] {
        if (self) self->SignIn();
    });
    b.ui.Button("CreateAccount", p, "Create account", "button_blue", kWide, {0, 428},
                [] { Go(kt_Portalis::kSignUp); });
    b.ui.Button("Forgot", p, "Forgot password?", "button_purple", kWide, {0, 516},
                [] { Go(kt_Portalis::kResetStep1); });
    // Guest play, the terms and the welcome panel's buttons go through the published instance too,
    // looked up at the time of the click, so there is nothing to capture.
    b.portalis->GuestButton =
        b.ui.Button("Guest", p, "Play as guest", "button_orange", kWide, {0, 598}, [] {
            if (kt_Portalis* c = kt_Portalis::Instance) c->PlayAsGuest();
        });
    b.ui.Button(
        "TermsButton", p, "Terms of use", "button_grey", {300, 56}, {0, 688},
        [] {
            if (kt_Portalis* c = kt_Portalis::Instance) c->ShowTerms(true);
        },
        24);
    // WelcomePanel reads this back to attach the totals to the form, so the sign-in panel has to
    // be built before it.
    b.portalis->SignIn = form;
}

void SignUpPanel(const Built& b) {
    GameObject* p = NewPanel(b, "SignUp", "Create account");
    auto* form = p->AddComponent<kt_SignUp>();
    // Five fields have to fit above the button, so they are lower than kWide and stand 80 apart,
    // leaving 14 between them; the last one ends at 404 + 66 = 470, and the button starts at 510.
    const Vector2 size{540, 66};
    form->UserNameInput = b.ui.Field("UserName", p, "User name (letters, digits)", size, {0, 84});
    form->NickNameInput = b.ui.Field("NickName", p, "Nick name", size, {0, 164});
    form->EmailInput =
        b.ui.Field("Email", p, "E-mail address", size, {0, 244}, Content::EmailAddress);
    form->PasswordInput = b.ui.Field("Password", p, "Password", size, {0, 324}, Content::Password);
    form->RePasswordInput =
        b.ui.Field("RePassword", p, "Repeat the password", size, {0, 404}, Content::Password);
    Ref<kt_SignUp> self = form;
    b.ui.Button("Register", p, "Create my account", "button_green", {540, 84}, {0, 510}, [self] {
        if (self) self->SignUp();
    });
    b.ui.Button("Back", p, "Back", "button_grey", {300, 64}, {0, 620},
                [] { Go(kt_Portalis::kSignIn); });
}

// A panel with a message and a single way out. `back` is the panel number the button leads to,
// captured by value because the callback outlives this call.
void NoticePanel(const Built& b, const std::string& name, const std::string& title,
                 const std::string& text, int back, const std::string& backLabel) {
    GameObject* p = NewPanel(b, name, title);
    b.ui.Icon("Icon", p, "icon_check", {110, 110}, {0, 100});
    auto* label = b.ui.Label("Text", p, text, AccountWidgets::kTextSize, {540, 260}, {0, 230});
    label->alignment = Platform::TextAnchor::UpperCenter;
    b.ui.Button("Back", p, backLabel, "button_green", kWide, {0, 560}, [back] { Go(back); });
}

// A value with its icon and caption (the welcome panel's and the profile's totals).
Platform::Text* Stat(const AccountWidgets& ui, GameObject* parent, const std::string& name,
                     const std::string& icon, const std::string& caption, Vector2 at) {
    auto* cell = UIBuilder::CreateRect(name, parent);
    // Place counts y upward from the anchor, here the parent's top centre, while callers give the
    // distance down as a positive number; hence the minus sign. A cell given at {140, 150} lands
    // at {140, -150}.
    UIBuilder::Place(cell, {0.5f, 1.0f}, {260, 64}, {at.x, -at.y});
    ui.Icon("Icon", cell->gameObject(), icon, {52, 52}, {-100, 6});
    // Caption and value stand one above the other right of the icon: the caption takes 2 to 28 and
    // the value starts at 28.
    ui.Label("Caption", cell->gameObject(), caption, 22, {180, 26}, {30, 2});
    auto* value = ui.Label("Value", cell->gameObject(), "0", 30, {180, 34}, {30, 28});
    value->bold = true;
    // The caller stores the returned text in its component; it reads "0" until something writes to
    // it.
    return value;
}

// The popup windows are passed in, so they have to exist before this panel is built, although they
// end up above it.
void WelcomePanel(const Built& b, GameObject* profile, GameObject* ranking, GameObject* support) {
    GameObject* p = NewPanel(b, "Welcome", "Welcome");
    b.portalis->LoginSuccessText = b.ui.Label("WelcomeText", p, "Welcome", 40, {560, 56}, {0, 76});
    // The totals shown here are fields of the sign-in form on another panel. The pointer is used
    // without a test, so SignInPanel must have run.
    kt_SignIn* form = b.portalis->SignIn.Get();
    // The field names don't match what the player sees: KillStatic stands under the caption
    // "Score", Deathstatic under "Level" and ScoreStatic under "Gems". Go by the captions when
    // filling them.
    form->KillStatic = Stat(b.ui, p, "Score", "icon_trophy", "Score", {-140, 150});
    form->Deathstatic = Stat(b.ui, p, "Level", "star_on", "Level", {140, 150});
    form->ScoreStatic = Stat(b.ui, p, "Gems", "icon_gem", "Gems", {-140, 224});
    form->CoinsText = Stat(b.ui, p, "Coins", "icon_coin", "Coins", {140, 224});
    form->PlayTimeStatic = Stat(b.ui, p, "PlayTime", "icon_clock", "Play time", {-140, 298});
    b.ui.Button(
        "Play", p, "Play", "button_green", {540, 88}, {0, 382},
        [] {
            if (kt_Portalis* c = kt_Portalis::Instance) c->Continue();
        },
        40);
    // Makes a callback that shows the given window. The raw pointer turns into a Ref on the way
    // in, and the inner lambda holds its own copy, so each button can outlive both this function
    // and the window.
    const auto open = [](Ref<GameObject> window) {
        return [window] {
            if (auto* w = window.Get()) w->SetActive(true);
        };
    };
    b.ui.Button("Profile", p, "Profile", "button_blue", {260, 72}, {-140, 486}, open(profile));
    b.ui.Button("Ranking", p, "Ranking", "button_purple", {260, 72}, {140, 486}, open(ranking));
    Ref<GameObject> supportWindow = support;
    // Support doesn't use `open` because a ticket has to be opened as well. The component sits on
    // the very object that is switched on, so GetComponent finds it there, and the window is made
    // active before OpenTicket runs.
    b.ui.Button("Support", p, "Support", "button_orange", {260, 72}, {-140, 572}, [supportWindow] {
        if (auto* w = supportWindow.Get()) {
            w->SetActive(true);
            if (auto* s = w->GetComponent<kt_UserSupport>()) s->OpenTicket();
        }
    });
    b.ui.Button("ChangePassword", p, "Password", "button_grey", {260, 72}, {140, 572},
                [] { Go(kt_Portalis::kChangePassword); });
    // The controller keeps the button's game object here, not the button component as with
    // GuestButton, so the whole entry can be shown or hidden.
    b.portalis->AdminPanelButon =
        b.ui.Button("AdminPanel", p, "Moderation", "button_red", kWide, {0, 660},
                    [] {
                        if (kt_Portalis* c = kt_Portalis::Instance) c->LoadAdminPanel();
                    })
            ->gameObject();
}

void ChangePasswordPanel(const Built& b) {
    GameObject* p = NewPanel(b, "ChangePassword", "Change password");
    auto* form = p->AddComponent<kt_ChangePassword>();
    // The fields lie at 96, 188 and 280, one kRow apart; the last ends at 352, clear of the button
    // at 400.
    form->CurrentPassInput =
        b.ui.Field("Current", p, "Current password", kWide, {0, 96}, Content::Password);
    form->NewPassInput =
        b.ui.Field("New", p, "New password", kWide, {0, 96 + kRow}, Content::Password);
    form->ReNewPassInput = b.ui.Field("Repeat", p, "Repeat the new password", kWide,
                                      {0, 96 + 2 * kRow}, Content::Password);
    Ref<kt_ChangePassword> self = form;
    b.ui.Button("Change", p, "Change password", "button_green", {540, 84}, {0, 400}, [self] {
        if (self) self->Change();
    });
    b.ui.Button("Back", p, "Back", "button_grey", {300, 64}, {0, 510},
                [] { Go(kt_Portalis::kWelcome); });
}

// Both reset steps are served by one kt_ResetPassword, which sits on the first panel. The second
// panel only supplies its key and password fields and calls back into the same form, so the first
// panel must live as long as the second is in use.
void ResetPanels(const Built& b) {
    GameObject* one = NewPanel(b, "ResetStep1", "Forgot password");
    auto* form = one->AddComponent<kt_ResetPassword>();
    b.ui.Label("Hint", one, "We mail a reset key to the address of your account.",
               AccountWidgets::kTextSize, {540, 80}, {0, 76});
    form->UsernameInput = b.ui.Field("UserName", one, "User name", kWide, {0, 170});
    form->EmailInput =
        b.ui.Field("Email", one, "E-mail address", kWide, {0, 170 + kRow}, Content::EmailAddress);
    Ref<kt_ResetPassword> self = form;
    b.ui.Button("SendKey", one, "Mail me a key", "button_green", {540, 84}, {0, 370}, [self] {
        if (self) self->RequestKey();
    });
    // Skips the request for someone who already has a key; the second step can therefore be
    // reached without RequestKey having run.
    b.ui.Button("HaveKey", one, "I have a key", "button_blue", kWide, {0, 474},
                [] { Go(kt_Portalis::kResetStep2); });
    b.ui.Button("Back", one, "Back", "button_grey", {300, 64}, {0, 570},
                [] { Go(kt_Portalis::kSignIn); });

    GameObject* two = NewPanel(b, "ResetStep2", "New password");
    form->KeyInput = b.ui.Field("Key", two, "Reset key from the mail", kWide, {0, 96});
    form->NewPassInput =
        b.ui.Field("New", two, "New password", kWide, {0, 96 + kRow}, Content::Password);
    form->ReNewPassInput = b.ui.Field("Repeat", two, "Repeat the new password", kWide,
                                      {0, 96 + 2 * kRow}, Content::Password);
    b.ui.Button("SetPassword", two, "Set password", "button_green", {540, 84}, {0, 400}, [self] {
        if (self) self->SetNewPassword();
    });
    b.ui.Button("Back", two, "Back", "button_grey", {300, 64}, {0, 510},
                [] { Go(kt_Portalis::kSignIn); });
}

GameObject* CloseButton(const AccountWidgets& ui, GameObject* window, GameObject* layer) {
    auto* button = UIBuilder::CreateButton("Close", window, ui.Sprite("icon_close"), "");
    // Positive offsets from the top right corner push the button 16 units outward, over the
    // window's edge.
    UIBuilder::Place(button, {1, 1}, {72, 72}, {16, 16});
    // The layer is switched off, not just the window, so whatever else the popup put in the layer
    // goes with it.
    Ref<GameObject> target = layer;
    button->onClick.Add([target] {
        if (auto* t = target.Get()) t->SetActive(false);
    });
    return button->gameObject();
}

// A popup is handled by its layer, while its contents belong under the child named "Window". The
// result of Find is used without a test, so this may only be given a layer that has such a child.
GameObject* Window(GameObject* layer) {
    return layer->transform()->Find("Window")->gameObject();
}

// A popup window opened from the welcome panel (shut at start), with its close button.
struct PopupWindow {
    // The object to switch on and off, which also carries the window's component; `window` is the
    // box the contents are parented to.
    GameObject* layer;
    GameObject* window;
};
// The layer is returned as the popup made it. Each of the three callers fills it first and
// switches it off at its end, and a new caller has to do so too.
PopupWindow OpenableWindow(const AccountWidgets& ui, GameObject* canvas, const std::string& name,
                           const std::string& title) {
    GameObject* layer = ui.Popup(name, canvas, title, {660, 1080});
    GameObject* window = Window(layer);
    CloseButton(ui, window, layer);
    return {layer, window};
}

GameObject* ProfileWindow(const AccountWidgets& ui, GameObject* canvas) {
    const PopupWindow popup = OpenableWindow(ui, canvas, "ProfileWindow", "Profile");
    GameObject* layer = popup.layer;
    GameObject* w = popup.window;
    auto* profile = layer->AddComponent<kt_UserProfile>();
    ui.Icon("Avatar", w, "icon_user", {96, 96}, {-220, 70});
    profile->NameText = ui.Label("Name", w, "", 40, {400, 56}, {40, 72});
    profile->NameText->bold = true;
    // The ribbon names the player too.
    profile->ProfileNameText = w->transform()->Find("Header/Title")->GetComponent<Platform::Text>();
    ui.Icon("Coin", w, "icon_coin", {40, 40}, {-10, 130});
    // The coin total appears twice in this window, here beside the name and again among the stats
    // as CoinsText, so both have to be updated.
    profile->CoinsText2 = ui.Label("CoinsTop", w, "", 28, {160, 40}, {80, 130});
    profile->CoinsText2->bold = true;
    auto* stats = UIBuilder::CreateRect("Stats", w);
    // Holds three lines of Stat cells 72 apart; the last one ends at 144 + 64 = 208 of the 220
    // units.
    UIBuilder::Place(stats, {0.5f, 1}, {600, 220}, {0, -186});
    profile->ProfileWindow = stats->gameObject();
    // As on the welcome panel, names and captions differ: KillsText is shown as the score,
    // DeathsText as the level and ScoreText as the gems.
    profile->KillsText = Stat(ui, stats->gameObject(), "Score", "icon_trophy", "Score", {-150, 0});
    profile->DeathsText = Stat(ui, stats->gameObject(), "Level", "star_on", "Level", {150, 0});
    profile->ScoreText = Stat(ui, stats->gameObject(), "Gems", "icon_gem", "Gems", {-150, 72});
    profile->CoinsText = Stat(ui, stats->gameObject(), "Coins", "icon_coin", "Coins", {150, 72});
    profile->PlayTimeText =
        Stat(ui, stats->gameObject(), "PlayTime", "icon_clock", "Play time", {-150, 144});

    // The sections are placed by fixed offsets: the stats end at 186 + 220 = 406, this panel runs
    // from 410 to 686, the password panel from 700 to 1044, and the message starts at 1050. Making
    // one taller means moving those below it.
    auto* nick = ui.Panel("ChangeName", w, "", {600, 276}, {0.5f, 1}, {0, -410});
    profile->ChangeNameWindow = nick;
    ui.Label("Title", nick, "<b>Change the nick name</b>", 28, {560, 40}, {0, 16});
    profile->NewNickInput = ui.Field("NewNick", nick, "New nick name", {540, 60}, {0, 62});
    profile->CurrentPassNick =
        ui.Field("Password", nick, "Your password", {540, 60}, {0, 130}, Content::Password);
    // One Ref serves the nick and the password button, as each callback copies it.
    Ref<kt_UserProfile> self = profile;
    profile->ChangeNameButton =
        ui.Button("ChangeNick", nick, "Change nick", "button_blue", {340, 60}, {0, 200}, [self] {
              if (self) self->ChangeNick();
          })->gameObject();

    auto* pass = ui.Panel("Settings", w, "", {600, 344}, {0.5f, 1}, {0, -700});
    profile->SettingsWindow = pass;
    ui.Label("Title", pass, "<b>Change the password</b>", 28, {560, 40}, {0, 16});
    profile->CurrentPassInput =
        ui.Field("Current", pass, "Current password", {540, 60}, {0, 62}, Content::Password);
    profile->NewPassInput =
        ui.Field("New", pass, "New password", {540, 60}, {0, 130}, Content::Password);
    profile->RePassInput =
        ui.Field("Repeat", pass, "Repeat the new password", {540, 60}, {0, 198}, Content::Password);
    ui.Button("ChangePassword", pass, "Change password", "button_blue", {380, 60}, {0, 268},
              [self] {
                  if (self) self->ChangePassword();
              });
    profile->MessageText = ui.Label("Message", w, "", 26, {600, 50}, {0, 1050},
                                    Platform::Color::FromBytes(200, 40, 40));

    // Parented to the profile's layer, so it disappears when the profile is closed. It is made
    // without the corner close button, and its OK button switches off only this popup and leaves
    // the profile open.
    GameObject* done = ui.Popup("Success", layer, "Done", {420, 300});
    ui.Icon("Icon", Window(done), "icon_check", {96, 96}, {0, 70});
    Ref<GameObject> doneRef = done;
    ui.Button("Ok", Window(done), "OK", "button_green", {240, 64}, {0, 190}, [doneRef] {
        if (auto* d = doneRef.Get()) d->SetActive(false);
    });
    done->SetActive(false);
    profile->SuccessWindow = done;
    // Switched off once everything is wired; the Profile button of the welcome panel turns the
    // layer on again.
    layer->SetActive(false);
    return layer;
}

GameObject* RankingWindow(const AccountWidgets& ui, GameObject* canvas) {
    const PopupWindow popup = OpenableWindow(ui, canvas, "RankingWindow", "Ranking");
    GameObject* layer = popup.layer;
    GameObject* w = popup.window;
    auto* ranking = layer->AddComponent<kt_RankingPro>();
    // The player's own place, apart from the list, with the rank under the trophy and the score
    // and level beside it.
    auto* own = ui.Panel("Own", w, "", {600, 150}, {0.5f, 1}, {0, -70});
    ui.Icon("Trophy", own, "icon_trophy", {64, 64}, {-240, 18});
    ranking->RankText = ui.Label("Rank", own, "-", 40, {120, 56}, {-240, 84});
    ranking->RankText->bold = true;
    ranking->UserName = ui.Label("UserName", own, "", 32, {380, 44}, {60, 16});
    ranking->UserName->bold = true;
    ui.Label("ScoreCaption", own, "Score", 22, {160, 28}, {-40, 70});
    ranking->Score = ui.Label("Score", own, "0", 28, {160, 36}, {-40, 98});
    ui.Label("LevelCaption", own, "Level", 22, {160, 28}, {160, 70});
    ranking->Level = ui.Label("Level", own, "0", 28, {160, 36}, {160, 98});
    // The headings' centres and widths (-250/80, -80/260, 130/140, 250/100) are the same as those
    // of the labels in the "Prefabs/kt_RankingUIPro" template. Change them in both places, or the
    // columns no longer line up with their headings.
    auto* header = UIBuilder::CreateRect("Columns", w);
    UIBuilder::Place(header, {0.5f, 1}, {600, 36}, {0, -236});
    ui.Label("Rank", header->gameObject(), "#", 24, {80, 36}, {-250, 0});
    ui.Label("Name", header->gameObject(), "Player", 24, {260, 36}, {-80, 0});
    ui.Label("Score", header->gameObject(), "Score", 24, {140, 36}, {130, 0});
    ui.Label("Level", header->gameObject(), "Level", 24, {100, 36}, {250, 0});
    // The list starts 4 units below the headings, which end at 236 + 36 = 272, and ends at 276 +
    // 690 = 966, above the Refresh button at 986.
    ranking->RankingPanel = ui.List("List", w, {600, 690}, {0, 276});
    Ref<kt_RankingPro> self = ranking;
    ui.Button("Refresh", w, "Refresh", "button_blue", {260, 64}, {0, 986}, [self] {
        if (self) self->Refresh();
    });
    layer->SetActive(false);
    return layer;
}

GameObject* SupportWindow(const AccountWidgets& ui, GameObject* canvas) {
    const PopupWindow popup = OpenableWindow(ui, canvas, "SupportWindow", "Support");
    GameObject* layer = popup.layer;
    GameObject* w = popup.window;
    auto* support = layer->AddComponent<kt_UserSupport>();
    // Holds the form, the ticket and the "Write a new one" button as three separate children, so
    // the component can show or hide each alone.
    auto* root = UIBuilder::CreateRect("Support", w);
    support->Support = root->gameObject();
    support->WindowTransform = root->transform();

    auto* form = UIBuilder::CreateRect("Login", root->gameObject());
    // `Login` is not a sign-in form here: it holds the ticket's topic, title and text with the two
    // send buttons.
    support->Login = form->gameObject();
    // The price is plain text, written again in the terms of use in Notices, so a change of price
    // means editing both.
    ui.Label("Cost", form->gameObject(),
             "A ticket costs <color=#c07d00><b>2500</b></color> coins; bug reports are free.", 24,
             {580, 60}, {0, 70});
    support->dropdownMenu = UIBuilder::CreateDropdown(
        "Topic", form->gameObject(), ui.Sprite("input_field"), ui.Sprite("dropdown_arrow"),
        {"My progress is lost", "A purchase did not arrive", "My account was banned",
         "Something else"},
        28);
    // The dropdown comes from UIBuilder directly, so its offset is negative, while ui.Field and
    // ui.Button take the distance down as a positive number. It covers 140 to 204, and the title
    // field follows at 220.
    UIBuilder::Place(support->dropdownMenu.Get(), {0.5f, 1}, {540, 64}, {0, -140});
    support->TitleInput = ui.Field("Title", form->gameObject(), "Title", {540, 64}, {0, 220});
    support->ContentInput =
        ui.Field("Content", form->gameObject(), "Tell us what happened", {540, 64}, {0, 300});
    Ref<kt_UserSupport> self = support;
    // Both inputs report to the same check at each change. The new text passed along is ignored,
    // because CheckTexts takes no argument and concerns both fields together.
    for (auto* input : {support->TitleInput.Get(), support->ContentInput.Get()})
        input->onValueChanged.Add([self](const std::string&) {
            if (self) self->CheckTexts();
        });
    // Only this button is handed to the component; the bug report button beside it is not, so the
    // component has no field through which to switch that one.
    support->SummitButton = ui.Button("SendTicket", form->gameObject(), "Send ticket",
                                      "button_green", {260, 72}, {-140, 390}, [self] {
                                          if (self) self->Send();
                                      });
    ui.Button("SendBug", form->gameObject(), "Report a bug", "button_orange", {260, 72}, {140, 390},
              [self] {
                  if (self) self->SendBugs();
              });

    // The form's buttons end at 390 + 72 = 462, so the ticket at 500 can be shown along with the
    // form without covering it.
    auto* status = ui.Panel("Ticket", root->gameObject(), "", {600, 400}, {0.5f, 1}, {0, -500});
    ui.Label("YourMessage", status, "<b>Your message</b>", 24, {560, 32}, {0, 16});
    support->MessageText = ui.Label("Message", status, "", 26, {560, 90}, {0, 50});
    ui.Label("StaffReply", status, "<b>Reply of the staff</b>", 24, {560, 32}, {0, 150});
    support->ReplyText = ui.Label("Reply", status, "", 26, {560, 110}, {0, 184},
                                  Platform::Color::FromBytes(30, 110, 60));
    auto* sent = UIBuilder::CreateRect("SentNotice", status);
    UIBuilder::Place(sent, {0.5f, 1}, {560, 40}, {0, -300});
    ui.Label("Sent", sent->gameObject(), "Sent! The staff answers here.", 24, {560, 40}, {0, 0});
    // `Message` is the "Sent!" notice, while MessageText above is the player's own words. The
    // notice covers 300 to 340 of the panel and ReplyWindow 318 to 388, so the two share some
    // space.
    support->Message = sent->gameObject();
    sent->gameObject()->SetActive(false);
    auto* reply = UIBuilder::CreateRect("ReplyWindow", status);
    UIBuilder::Place(reply, {0.5f, 1}, {560, 70}, {0, -318});
    support->ReplyWindow = reply->gameObject();
    support->CloseButton = ui.Button("CloseTicket", reply->gameObject(), "Close ticket",
                                     "button_red", {280, 60}, {0, 0}, [self] {
                                         if (self) self->CloseTicketIE();
                                     });

    auto* close = UIBuilder::CreateRect("Close", root->gameObject());
    UIBuilder::Place(close, {0.5f, 1}, {560, 70}, {0, -930});
    support->Close = close->gameObject();
    ui.Button("NewTicket", close->gameObject(), "Write a new one", "button_blue", {320, 64}, {0, 0},
              [self] {
                  // One test at the top covers the whole callback, as all of it works on the
                  // component. The fields are emptied first, so Show and CloseTicket run with no
                  // old text left in them.
                  if (!self) return;
                  for (auto* input : {self->TitleInput.Get(), self->ContentInput.Get()})
                      if (input) input->SetText("");
                  self->Show();
                  self->CloseTicket();
              });
    // Hidden until the component shows it through its `Close` field.
    close->gameObject()->SetActive(false);

    // Parented to the support window and not to the canvas, so it is hidden along with that
    // window. It is handed over without being switched off, unlike the other popups built here.
    GameObject* block = ui.Popup("LoginBlock", w, "Support", {560, 300});
    ui.Label("Text", Window(block), "Sign in to write to the staff.", 28, {500, 120}, {0, 90});
    support->LoginBlock = block;
    support->Loading = ui.Busy("Loading", w, {0, 1000});
    layer->SetActive(false);
    return layer;
}

// Builds the messages that concern the whole screen and hands each to the component that shows it:
// the ban notices to `ban`, the rest to `portalis`. The banned, outdated and terms popups and the
// outdated strip are switched off here, so they appear only when something turns them on.
void Notices(const AccountWidgets& ui, GameObject* canvas, kt_Portalis* portalis,
             kt_BanSystem* ban) {
    GameObject* banned = ui.Popup("Banned", canvas, "Banned", {620, 520});
    ui.Icon("Shield", Window(banned), "icon_shield", {120, 120}, {0, 70});
    // Left empty, as the text belongs to the ban at hand and is written through BannedText.
    ban->BannedText = ui.Label("Text", Window(banned), "", 30, {540, 220}, {0, 210});
    banned->SetActive(false);
    ban->BannedUI = banned;

    GameObject* outdated = ui.Popup("Outdated", canvas, "Update needed", {620, 480});
    ui.Icon("Icon", Window(outdated), "icon_gear", {120, 120}, {0, 70});
    ui.Label("Text", Window(outdated),
             "A new version of Toffola is out.\nPlease update the game to play on.", 30, {540, 200},
             {0, 210});
    outdated->SetActive(false);
    portalis->OutdatedUI = outdated;
    // The second notice of an old version: a strip along the top edge that leaves the screen
    // usable, where the popup above covers it with a window.
    auto* banner = UIBuilder::CreateImage("OutdatedBanner", canvas, ui.Sprite("button_red"),
                                          Platform::Image::Type::Sliced);
    UIBuilder::Place(banner, {0.5f, 1}, {560, 64}, {0, -12});
    auto* text = UIBuilder::CreateText("Text", banner->gameObject(), "Outdated version", 30);
    text->bold = true;
    banner->gameObject()->SetActive(false);
    portalis->OutdatedUI2 = banner->gameObject();

    GameObject* terms = ui.Popup("Terms", canvas, "Terms of use", {620, 700});
    ui.Label("Text", Window(terms),
             "Toffola keeps your progress in your account on our server. Be kind to other "
             "players: accounts that cheat or insult are banned. A support ticket costs 2500 "
             "coins.",
             28, {540, 420}, {0, 90});
    // The terms are opened from the sign-in panel with ShowTerms(true), and OK takes the same way
    // back, so the controller is told about both.
    Ref<kt_Portalis> controller = portalis;
    ui.Button("Ok", Window(terms), "OK", "button_green", {240, 64}, {0, 580}, [controller] {
        if (controller) controller->ShowTerms(false);
    });
    terms->SetActive(false);
    portalis->TermsAndConditions = terms;

    auto* checking = ui.Busy("Checking", canvas, {0, 0});
    // Replaces the position given to Busy: the mark is anchored to the canvas's bottom centre, 24
    // units up.
    UIBuilder::Place(checking, {0.5f, 0}, {300, 64}, {0, 24});
    // Busy has to keep a child named "Text" with a text component, because neither lookup is
    // tested.
    checking->transform()->Find("Text")->gameObject()->GetComponent<Platform::Text>()->text =
        "Checking...";
    ban->CheckingBanUI = checking;
}

}  // namespace

// The factories run after this function has returned, possibly many times, so they capture `art`
// and the flag by value. Only the pointer is copied: the art itself has to live as long as the
// templates can be used. The names are the keys by which the templates are asked for.
void MainSceneBuilder::RegisterTemplates(const GameArt* art, bool connectionProbe) {
    Platform::Templates::Register(
        "Prefabs/kt_DataBase", [art, connectionProbe](GameObject* parent) {
            // Made anew in each call, because a factory must not refer to the widgets of the scene
            // that registered it.
            const AccountWidgets ui(art);
            auto* canvas = UIBuilder::CreateCanvas("kt_DataBase", 50);
            // The false keeps the canvas's local placement instead of its place in the world.
            if (parent) canvas->gameObject()->SetParent(parent, false);
            auto* db = canvas->gameObject()->AddComponent<kt_DataBase>();
            db->runConnectionProbe = connectionProbe;
            auto* banner =
                UIBuilder::CreateImage("NoConnection", canvas->gameObject(),
                                       ui.Sprite("button_red"), Platform::Image::Type::Sliced);
            // Along the top edge, over what any scene shows there (the holder and its canvas are
            // kept across scene loads, so the sign-in screen, the map and the level show it).
            UIBuilder::Place(banner, {0.5f, 1}, {660, 72}, {0, -4});
            banner->raycastTarget = false;  // a notice: touches go on to what lies under it
            auto* text = UIBuilder::CreateText(
                "Text", banner->gameObject(),
                "<b>Offline</b>: no connection to the server.\nPlay on: your progress is saved "
                "when it is back.",
                22);
            UIBuilder::Place(text, {0.5f, 0.5f}, {640, 64});
            banner->gameObject()->SetActive(false);
            db->NoConnectionPanel = banner->gameObject();
            // Both components sit on the canvas object and not on the panels they show, so
            // switching a panel off doesn't switch off the code that has to bring it back.
            auto* notice = canvas->gameObject()->AddComponent<SaveProblemNotice>();
            // The offline banner covers 4 to 76 units below the top edge and this panel starts at
            // 80, so both can be read at once.
            auto* panel =
                UIBuilder::CreateImage("SaveProblem", canvas->gameObject(), ui.Sprite("panel_dark"),
                                       Platform::Image::Type::Sliced);
            // Under the offline banner, clear of the advertising banner along the bottom.
            UIBuilder::Place(panel, {0.5f, 1}, {660, 96}, {0, -80});
            panel->raycastTarget = false;
            notice->Message = UIBuilder::CreateText("Text", panel->gameObject(), "", 22);
            UIBuilder::Place(notice->Message.Get(), {0.5f, 0.5f}, {630, 86});
            panel->gameObject()->SetActive(false);
            notice->Panel = panel->gameObject();
            return canvas->gameObject();
        });
    // One line of the ranking. Its label positions repeat the headings of RankingWindow, and the
    // row's own size is not set here. DeathsText holds the level, in the column headed "Level".
    Platform::Templates::Register("Prefabs/kt_RankingUIPro", [art](GameObject* parent) {
        const AccountWidgets ui(art);
        auto* row = UIBuilder::CreateImage("kt_RankingUIPro", parent, ui.Sprite("input_field"),
                                           Platform::Image::Type::Sliced);
        auto* item = row->gameObject()->AddComponent<kt_RankingUIPro>();
        item->RankText = ui.Label("Rank", row->gameObject(), "", 28, {80, 56}, {-250, 2});
        item->RankText->bold = true;
        item->PlayerNameText = ui.Label("Name", row->gameObject(), "", 28, {260, 56}, {-80, 2});
        item->ScoreText = ui.Label("Score", row->gameObject(), "", 28, {140, 56}, {130, 2});
        item->DeathsText = ui.Label("Level", row->gameObject(), "", 28, {100, 56}, {250, 2});
        return row->gameObject();
    });
}

// Builds the whole scene. Templates and settings come first, then the controller and the ban
// system, the canvas, the windows, the panels, and at the end the notices and the fade.
void MainSceneBuilder::Build(const GameArt* art, bool connectionProbe) {
    RegisterTemplates(art, connectionProbe);
    PlayerSettings::Install("music_map");
    const AccountWidgets ui(art);
    // The controller first: the forms find it when they wake.
    auto* portalis = GameObject::Create("Portalis")->AddComponent<kt_Portalis>();
    auto* ban = GameObject::Create("BanSystem")->AddComponent<kt_BanSystem>();
    // The two are linked both ways before any widget exists, so either can reach the other from
    // then on.
    ban->Login = portalis;
    portalis->Ban = ban;

    GameObject* canvas = ui.Screen();
    auto* layout = canvas->GetComponent<OrientationLayout>();
    GameObject* logo = ui.Logo(canvas);
    // Each Place call gives two arrangements. In the first the logo is at the top with the panels
    // centred below it; in the second the logo stands left of the middle at -560 and the panels
    // right of it at 440, both enlarged.
    layout->Place(logo->GetComponent<Platform::RectTransform>(), {{0.5f, 1}, {620, 230}, {0, -40}},
                  {{0.5f, 0.5f}, {620, 230}, {-560, 60}, 1.6f});

    auto* login = UIBuilder::CreateRect("Login", canvas);
    portalis->LoginUI = login->gameObject();
    auto* panels = UIBuilder::CreateRect("Panels", login->gameObject());
    layout->Place(panels, {{0.5f, 0.5f}, kPanelSize, {0, -70}},
                  {{0.5f, 0.5f}, kPanelSize, {440, 20}, 1.35f});
    // The animator sits on the parent of the panels, so the same dip serves whichever panel is
    // shown.
    auto* animator = panels->gameObject()->AddComponent<Platform::Animator>();
    animator->controller = PanelAnimation();
    portalis->PanelAnim = animator;

    const Built b{ui, portalis, panels->gameObject()};
    // The windows come before the panels because the buttons of WelcomePanel need them. That would
    // leave them underneath, which the loop further down puts right by making them the last
    // siblings.
    GameObject* profile = ProfileWindow(ui, canvas);
    GameObject* ranking = RankingWindow(ui, canvas);
    GameObject* support = SupportWindow(ui, canvas);
    // These calls fix the panels' places in the list: 0 sign in, 1 sign up, 2 verify e-mail, 3
    // welcome, 4 registered, 5 change password, and 6 and 7 the two reset steps, since ResetPanels
    // adds two.
    SignInPanel(b);
    SignUpPanel(b);
    NoticePanel(b, "VerifyEmail", "Check your mail",
                "Your account is not active yet.\nOpen the link in the mail we sent you, then "
                "sign in.",
                kt_Portalis::kSignIn, "Back to sign in");
    WelcomePanel(b, profile, ranking, support);
    NoticePanel(b, "Registered", "Welcome aboard",
                "Your account is made.\nOpen the link in the mail we sent you to activate it, "
                "then sign in.",
                kt_Portalis::kSignIn, "Back to sign in");
    ChangePasswordPanel(b);
    ResetPanels(b);
    // Only the front panel starts active, so whichever panel is created first is the one the
    // player sees on arrival.
    for (const auto& panel : portalis->Panels) {
        panel->tag = "Popup";
        panel->SetActive(panel == portalis->Panels.front());
    }
    // The windows open above the panels.
    for (GameObject* window : {profile, ranking, support})
        window->transform()->SetAsLastSibling();

    // The log line and the busy mark are children of the login root and not of a panel, so they
    // stay in view while panels change. The zero position is a placeholder that the layout
    // replaces.
    auto* message =
        ui.Label("LogText", login->gameObject(), "", 30, {680, 90}, {0, 0}, AccountWidgets::kLight);
    message->bold = true;
    message->outline = 3;
    layout->Place(message->GetComponent<Platform::RectTransform>(), {{0.5f, 0}, {680, 90}, {0, 90}},
                  {{0.5f, 0}, {900, 90}, {440, 16}});
    portalis->LogText = message;
    GameObject* busy = ui.Busy("Loading", login->gameObject(), {0, 0});
    layout->Place(busy->GetComponent<Platform::RectTransform>(), {{0.5f, 0}, {300, 64}, {0, 16}},
                  {{0.5f, 0}, {300, 64}, {-560, 200}});
    portalis->LoadingUI = busy;

    // Called after the windows were moved to the end, so the notices lie above them; an earlier
    // call would put a ban notice under an open window.
    Notices(ui, canvas, portalis, ban);

    // Created last so that it covers everything else on the canvas. The controller gets its
    // CanvasGroup to fade by alpha, and the object starts inactive, so it neither shows nor takes
    // touches until it is switched on.
    auto* fade = UIBuilder::CreateImage("Fade", canvas, nullptr, Platform::Image::Type::Simple,
                                        Platform::Color::FromBytes(20, 10, 40));
    portalis->FadeAlpha = fade->gameObject()->AddComponent<Platform::CanvasGroup>();
    fade->gameObject()->SetActive(false);
}

}  // namespace Toffola::Scenes
