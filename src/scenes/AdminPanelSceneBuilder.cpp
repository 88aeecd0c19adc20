/*
 * Assembles the moderation scene: a strip of totals, an accounts panel and a support panel on one
 * canvas. Each part adds its manager component, creates the widgets and stores them in the
 * manager's fields, and the buttons call back into that manager. Build runs the parts in order,
 * then gives both panels a portrait and a landscape placement and sets up the tabs that switch
 * between them. The canvas's OrientationLayout ties this together, as it holds the placements and
 * the handler run on a turn.
 */
#include "scenes/AdminPanelSceneBuilder.h"

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_BanManagerPro.h"
#include "accounts/kt_DataBaseStatictics.h"
#include "accounts/kt_SupportTicket.h"
#include "accounts/kt_SupportTicketManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/AccountWidgets.h"
#include "scenes/OrientationLayout.h"
#include "scenes/PlayerSettings.h"

namespace Toffola::Scenes {

using namespace Accounts;
using Platform::GameObject;
using Platform::Ref;
using Platform::UIBuilder;
using Platform::Vector2;

namespace {

// Both panels share this size. In landscape they are centred at -360 and 360, so they cover -700
// to -20 and 20 to 700, the same span as the 1400 wide totals strip.
constexpr Vector2 kPanel{680, 950};

void Statistics(const AccountWidgets& ui, GameObject* canvas, OrientationLayout* layout) {
    auto* strip = UIBuilder::CreateImage("Statistics", canvas, ui.Sprite("panel"),
                                         Platform::Image::Type::Sliced);
    // The first placement is for portrait, the second for landscape. The strip covers 96 to 192
    // below the top, between the header, which ends at 84, and the portrait tabs, which start at
    // 206.
    layout->Place(strip->GetComponent<Platform::RectTransform>(), {{0.5f, 1}, {700, 96}, {0, -96}},
                  {{0.5f, 1}, {1400, 96}, {0, -96}});
    auto* stats = strip->gameObject()->AddComponent<kt_DataBaseStatictics>();
    // Builds one total with its icon and caption and returns just the value label, which reads "-"
    // until it is given a text. Cells are 170 wide and their centres 170 apart, so four fill 680
    // of the 700 units of the portrait strip.
    const auto cell = [&](const std::string& name, const std::string& icon,
                          const std::string& caption, float x) {
        auto* box = UIBuilder::CreateRect(name, strip->gameObject());
        UIBuilder::Place(box, {0.5f, 0.5f}, {170, 80}, {x, 0});
        ui.Icon("Icon", box->gameObject(), icon, {40, 40}, {-60, 8});
        ui.Label("Caption", box->gameObject(), caption, 20, {130, 26}, {20, 6});
        auto* value = ui.Label("Value", box->gameObject(), "-", 26, {130, 34}, {20, 34});
        value->bold = true;
        return value;
    };
    stats->PlayersText = cell("Players", "icon_user", "Players", -255);
    stats->RecentPlayersText = cell("Recent", "icon_heart", "Last 24 h", -85);
    stats->BannedPlayersText = cell("Banned", "icon_shield", "Banned", 85);
    stats->PlayTimeText = cell("PlayTime", "icon_clock", "Play time", 255);
}

GameObject* AccountsPanel(const AccountWidgets& ui, GameObject* canvas) {
    GameObject* p = ui.Panel("Accounts", canvas, "Accounts", kPanel, {0.5f, 0.5f});
    auto* manager = p->AddComponent<kt_BanManagerPro>();
    // The click handlers keep this Ref instead of the raw pointer and test it first, so a click
    // after the manager is gone does nothing.
    Ref<kt_BanManagerPro> self = manager;
    manager->SearchInput = ui.Field("Search", p, "Login name", {420, 64}, {-100, 70});
    ui.Button("SearchButton", p, "Look up", "button_blue", {180, 64}, {220, 70}, [self] {
        if (self) self->Search();
    });
    // Panel takes an upward offset, so -150 means 150 below the top. The frame ends at 420, just
    // above the ban row at 440, while the labels inside it count y downward.
    auto* record = ui.Panel("Record", p, "", {620, 270}, {0.5f, 1}, {0, -150});
    // Two columns of 290 centred at -150 and 150 leave a gap of 10 between them.
    const auto line = [&](const std::string& name, float x, float y) {
        auto* text = ui.Label(name, record, "", 26, {290, 40}, {x, y});
        text->alignment = Platform::TextAnchor::MiddleLeft;
        return text;
    };
    manager->UserNameText = line("Name", -150, 14);
    manager->StatusText = line("Status", 150, 14);
    // Object names and manager fields differ here: KillsText is the label "Score", DeathsText is
    // "Level" and ScoreText is "Gems".
    manager->KillsText = line("Score", -150, 64);
    manager->DeathsText = line("Level", 150, 64);
    manager->ScoreText = line("Gems", -150, 114);
    manager->Cash = line("Cash", 150, 114);
    manager->PlayTimeText = line("PlayTime", -150, 164);
    manager->IPText = line("IP", 150, 164);

    auto* reason = ui.Field("Reason", p, "Reason of the ban", {400, 64}, {-110, 440});
    auto* ban = ui.Button("Ban", p, "Ban", "button_red", {200, 64}, {210, 440}, [self] {
        if (self) self->Ban();
    });
    // This button lies in the same row as the reason field and the ban button and overlaps both,
    // so it is not meant to show together with them.
    auto* unban =
        ui.Button("UnBan", p, "Lift the ban", "button_green", {300, 64}, {0, 440}, [self] {
            if (self) self->UnBan();
        });
    manager->ReasonText = reason;
    // The order is reason, ban, lift; keep it in step with the manager, which receives the list
    // without names.
    manager->BanUI = {reason->gameObject(), ban->gameObject(), unban->gameObject()};

    ui.Label("RolesCaption", p, "<b>Role</b>", 26, {600, 36}, {0, 524});
    // Labels and sprites are indexed by the number that is cast to LoginUserInfo::Status and
    // passed to ChangeStatus, so their order has to follow that enum.
    const char* labels[] = {"Player", "Admin", "Moderator", "Banned"};
    const char* sprites[] = {"button_blue", "button_red", "button_purple", "button_grey"};
    for (int role = 0; role < 4; ++role) {
        // The centres are 160 apart for a width of 150: roles 0 to 3 stand at -240, -80, 80 and
        // 240. Role 1, for example, is the red "Admin" button at -80 and calls ChangeStatus(1).
        auto* button = ui.Button(
            std::string("Role_") +
                LoginUserInfo::StatusName(static_cast<LoginUserInfo::Status>(role)),
            p, labels[role], sprites[role], {150, 60}, {-240.0f + 160.0f * role, 566},
            [self, role] {
                if (self) self->ChangeStatus(role);
            },
            24);
        // Added in role order, so the index in StatusButtons equals the role number.
        manager->StatusButtons.emplace_back(button);
    }
    manager->Coin = ui.Field("Gems", p, "Gems", {380, 64}, {-120, 660},
                             Platform::InputField::ContentType::IntegerNumber);
    ui.Button("SetGems", p, "Set gems", "button_orange", {220, 64}, {200, 660}, [self] {
        if (self) self->ChangeCoin();
    });
    manager->LogText = ui.Label("LogText", p, "", 28, {620, 90}, {0, 760},
                                Platform::Color::FromBytes(150, 30, 60));
    // Busy returns the indicator inactive, so nothing shows until LoadingUI is activated.
    manager->LoadingUI = ui.Busy("Loading", p, {0, 870});
    return p;
}

GameObject* SupportPanel(const AccountWidgets& ui, GameObject* canvas) {
    GameObject* p = ui.Panel("Support", canvas, "Support", kPanel, {0.5f, 0.5f});
    auto* manager = p->AddComponent<kt_SupportTicketManager>();
    Ref<kt_SupportTicketManager> self = manager;
    ui.Label("TicketsCaption", p, "<b>Tickets</b>", 26, {300, 36}, {-160, 60});
    // The field receives the scrolling content, not the outer frame, so ticket rows can be
    // parented to it directly.
    manager->TicketsPanel = ui.List("Tickets", p, {310, 330}, {-160, 100});
    ui.Label("BugsCaption", p, "<b>Bug reports</b>", 26, {300, 36}, {160, 60});
    manager->TicketsPanel2 = ui.List("Bugs", p, {310, 330}, {160, 100});
    auto* detail = ui.Panel("Selected", p, "", {620, 250}, {0.5f, 1}, {0, -450});
    manager->TitleText = ui.Label("Title", detail, "", 28, {580, 40}, {0, 14});
    manager->TitleText->bold = true;
    manager->NameText = ui.Label("Name", detail, "", 24, {580, 32}, {0, 56});
    manager->MessageText = ui.Label("Message", detail, "", 26, {580, 140}, {0, 94});
    // One input serves both answer buttons: "Answer ticket" calls ReplyTicktt and "Answer bug"
    // calls Reply.
    manager->ReplyInput = ui.Field("Reply", p, "Reply...", {620, 64}, {0, 712});
    ui.Button("ReplyTicket", p, "Answer ticket", "button_green", {300, 68}, {-160, 792}, [self] {
        if (self) self->ReplyTicktt();
    });
    ui.Button("ReplyBug", p, "Answer bug", "button_orange", {300, 68}, {160, 792}, [self] {
        if (self) self->Reply();
    });
    ui.Button("Reload", p, "Reload lists", "button_blue", {300, 60}, {-160, 866}, [self] {
        if (self) {
            self->LoadTickets();
            self->LoadBugs();
        }
    });
    ui.Button("DownloadReplay", p, "Save replay", "button_purple", {300, 60}, {160, 866}, [self] {
        if (self) self->DownloadReplay();
    });
    manager->ReplayStatus = ui.Label("ReplayStatus", p, "", 20, {620, 30}, {0, 930});
    return p;
}

}  // namespace

void AdminPanelSceneBuilder::RegisterTemplates(const GameArt* art) {
    // The template runs later, after this function has returned, so it captures the art pointer
    // and makes its own AccountWidgets on each run. The art must stay alive as long as rows can
    // still be created.
    Platform::Templates::Register("Prefabs/kt_SupportTicket", [art](GameObject* parent) {
        const AccountWidgets ui(art);
        auto* row =
            UIBuilder::CreateButton("kt_SupportTicket", parent, ui.Sprite("input_field"), "", 24);
        // The text is the one CreateButton made for the empty label. It is restyled from a button
        // caption to a plain list line: dark, left aligned, on one line.
        auto* label = row->GetComponentInChildren<Platform::Text>();
        label->bold = false;
        label->outline = 0;
        label->wrap = false;
        label->color = AccountWidgets::kInk;
        label->alignment = Platform::TextAnchor::MiddleLeft;
        auto* item = row->gameObject()->AddComponent<kt_SupportTicket>();
        item->TitleText = row->GetComponentInChildren<Platform::Text>();
        Ref<kt_SupportTicket> self = item;
        row->onClick.Add([self] {
            if (self) self->Select();
        });
        return row->gameObject();
    });
}

void AdminPanelSceneBuilder::Build(const GameArt* art) {
    // Registered before the panels are built, so the row template exists by the time a list is
    // filled.
    RegisterTemplates(art);
    PlayerSettings::Install("");
    const AccountWidgets ui(art);
    GameObject* canvas = ui.Screen();
    // Present because Screen adds it to the canvas it returns.
    auto* layout = canvas->GetComponent<OrientationLayout>();
    auto* title = UIBuilder::CreateImage("Header", canvas, ui.Sprite("panel_header"),
                                         Platform::Image::Type::Sliced);
    UIBuilder::Place(title, {0.5f, 1}, {420, 72}, {0, -12});
    auto* text = UIBuilder::CreateText("Title", title->gameObject(), "Moderation", 40);
    text->bold = true;
    text->outline = 3;
    auto* back = ui.Button("Back", canvas, "", "button_grey", {96, 72}, {0, 0},
                           [] { Platform::SceneManager::LoadScene("main"); });
    // Button has placed it by the top centre; this second placement moves it to the top left
    // corner.
    UIBuilder::Place(back, {0, 1}, {96, 72}, {16, -12});
    ui.Icon("Icon", back->gameObject(), "icon_back", {52, 52}, {0, 10});

    Statistics(ui, canvas, layout);
    GameObject* accounts = AccountsPanel(ui, canvas);
    GameObject* support = SupportPanel(ui, canvas);
    layout->Place(accounts->GetComponent<Platform::RectTransform>(),
                  {{0.5f, 0.5f}, kPanel, {0, -155}}, {{0.5f, 0.5f}, kPanel, {-360, -80}});
    layout->Place(support->GetComponent<Platform::RectTransform>(),
                  {{0.5f, 0.5f}, kPanel, {0, -155}}, {{0.5f, 0.5f}, kPanel, {360, -80}});

    // Portrait: one panel at a time, chosen by two tabs.
    auto* tabs = UIBuilder::CreateRect("Tabs", canvas);
    UIBuilder::Place(tabs, {0.5f, 1}, {700, 70}, {0, -206});
    // False stands for portrait, as in the onTurn argument below; landscape shows both panels and
    // needs no tabs.
    layout->ShowOnlyIn(tabs->gameObject(), false);
    // The tab and turn handlers outlive this function, so they hold Refs and skip a panel that no
    // longer exists.
    Ref<GameObject> accountsRef = accounts, supportRef = support;
    // Sets both panels on each call, so exactly one of them is active afterwards.
    const auto show = [accountsRef, supportRef](bool accountsTab) {
        if (auto* a = accountsRef.Get()) a->SetActive(accountsTab);
        if (auto* s = supportRef.Get()) s->SetActive(!accountsTab);
    };
    // The support panel wakes (and loads its lists) when first shown.
    support->SetActive(false);
    ui.Button("AccountsTab", tabs->gameObject(), "Accounts", "button_blue", {330, 64}, {-170, 0},
              [show] { show(true); });
    ui.Button("SupportTab", tabs->gameObject(), "Support", "button_orange", {330, 64}, {170, 0},
              [show] { show(false); });
    layout->onTurn = [show, accountsRef, supportRef](bool landscape) {
        if (landscape) {
            if (auto* a = accountsRef.Get()) a->SetActive(true);
            if (auto* s = supportRef.Get()) s->SetActive(true);
        } else {
            // Turning back to portrait opens the accounts tab, even if support was the one shown
            // before the last turn.
            show(true);
        }
    };
}

}  // namespace Toffola::Scenes
