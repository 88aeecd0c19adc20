/*
 * Runs the moderation panel through coroutines that build a form, wait for the reply and then
 * update the labels and buttons. A look-up fills CurrentUser, and the ban, unban, role and gem
 * requests act on that account and are not started without it. Look-up and ban share isRequesting,
 * so one of them keeps the other from starting, while role and gem changes are counted separately
 * in changing_. When a kt_DataBase exists, it adds the acting staff account and its session to
 * each form.
 */
#include "accounts/kt_BanManagerPro.h"

#include "accounts/kt_DataBase.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;
using Status = LoginUserInfo::Status;
using URLType = kt_PortalisDataBase::URLType;

namespace {
bool IsSuccess(const std::string& reply) {
    return ReplyText::Contains(reply, ReplyText::kSuccess);
}
}  // namespace

// Nothing has been looked up yet, so the ban controls and role buttons stay hidden until
// SearchRoutine() shows those that fit the account.
void kt_BanManagerPro::Start() {
    for (const auto& control : BanUI)
        kt_UI::SetActive(control, false);
    for (const auto& button : StatusButtons)
        kt_UI::SetActive(button, false);
    ShowLoading(false);
}

std::string kt_BanManagerPro::Md5Sum(const std::string& input) {
    return kt_DataBaseUtils::Md5Sum(input);
}

void kt_BanManagerPro::LoadLevel(const std::string& l) {
    kt_DataBaseUtils::LoadLevel(l);
}

void kt_BanManagerPro::ShowLoading(bool show) {
    kt_UI::SetActive(LoadingUI, show);
}

Platform::WebForm kt_BanManagerPro::StaffForm(const std::string& name) const {
    Platform::WebForm form;
    form.AddField("name", name);
    return form;
}

std::optional<LoginUserInfo> kt_BanManagerPro::ParseLookup(const std::vector<std::string>& f) {
    // Ten fields are needed because indexes up to 9 are read below.
    if (f.size() < 10 || !IsSuccess(f[0])) return std::nullopt;
    LoginUserInfo info;
    info.LoginName = f[1];
    info.Kills = kt_DataBaseUtils::ToInt(f[2]);
    info.Deaths = kt_DataBaseUtils::ToInt(f[3]);
    info.Score = kt_DataBaseUtils::ToInt(f[4]);
    info.IP = f[5];
    const int role = kt_DataBaseUtils::ToInt(f[6]);
    // A role number outside 0..3, such as 7, is shown as NormalUser and does not reject the
    // record, unlike in LoginUserInfo::ParseFullData().
    info.UserStatus = role >= 0 && role <= 3 ? static_cast<Status>(role) : Status::NormalUser;
    info.PlayTime = kt_DataBaseUtils::ToInt(f[7]);
    info.NickName = f[8];
    info.Coins = kt_DataBaseUtils::ToInt(f[9]);
    return info;
}

// The captions differ from the member names: Kills appears as Score, Deaths as Level, Score as
// Coins and Coins as Cash. Match them by meaning when changing a label.
void kt_BanManagerPro::ShowUserInfo(const LoginUserInfo& info) {
    kt_UI::SetText(UserNameText, "<b>Name:</b> " + info.NickName);
    kt_UI::SetText(KillsText, "<b>Score:</b> " + std::to_string(info.Kills));
    kt_UI::SetText(DeathsText, "<b>Level:</b> " + std::to_string(info.Deaths));
    kt_UI::SetText(ScoreText, "<b>Coins:</b> " + std::to_string(info.Score));
    kt_UI::SetText(Cash, "<b>Cash:</b> " + std::to_string(info.Coins));
    kt_UI::SetText(IPText, "<b>IP:</b> " + info.IP);
    kt_UI::SetText(StatusText,
                   std::string("<b>Status:</b> ") + LoginUserInfo::StatusName(info.UserStatus));
    kt_UI::SetText(PlayTimeText,
                   "<b>Play Time:</b> " + kt_DataBaseUtils::TimeFormat(info.PlayTime));
}

void kt_BanManagerPro::ShowBanControls(bool banned) {
    // With three controls, a banned account shows only index 2 and any other account shows 0 and
    // 1.
    for (std::size_t i = 0; i < BanUI.size(); ++i)
        kt_UI::SetActive(BanUI[i], banned ? i == 2 : i != 2);
}

// `except` is the index of the role the account already has, which stays disabled. With (true, 1)
// every button but 1 can be pressed; -1 equals no index, so all buttons follow `interactable`.
void kt_BanManagerPro::SetStatusButtons(bool interactable, int except) {
    for (std::size_t i = 0; i < StatusButtons.size(); ++i)
        kt_UI::SetInteractable(StatusButtons[i], interactable && static_cast<int>(i) != except);
}

// --- Look-up -----------------------------------------------------------------------------------

void kt_BanManagerPro::Search() {
    const std::string name = kt_UI::TextOf(SearchInput);
    if (name.empty() || isRequesting || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(SearchRoutine(name));
}

// The name is taken by value because a coroutine copies such parameters into its own frame; a
// reference to the caller's local string would dangle after the first wait.
Platform::Routine kt_BanManagerPro::SearchRoutine(std::string name) {
    isRequesting = true;
    ShowLoading(true);
    Platform::WebForm form = StaffForm(name);
    form.AddField("type", 2);
    if (const kt_DataBase* db = kt_DataBase::Instance) db->AddStaff(form);
    kt_Request request(URLType::RequestUser, form);
    co_await request;
    const auto fields = ReplyText::SplitFields(request.text());
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (IsSuccess(fields[0])) {
        // The success marker alone is not enough: a reply with fewer than ten fields gets here but
        // gives no record, and CurrentUser then keeps the account found before.
        if (auto info = ParseLookup(fields)) {
            ShowUserInfo(*info);
            CurrentUser = *info;
            kt_UI::SetText(LogText, "information obtained.");
            const bool banned = info->UserStatus == Status::Banned;
            ShowBanControls(banned);
            for (const auto& button : StatusButtons)
                kt_UI::SetActive(button, !banned);
            // Role buttons are hidden for a banned account, so they are set up only for the
            // others, with the present role disabled.
            if (!banned) SetStatusButtons(true, static_cast<int>(info->UserStatus));
        } else {
            Log::Warning("Look-up: the server's reply is not a whole account record");
            kt_UI::SetText(LogText, "Unknown error: the server's reply could not be read.");
        }
    } else {
        Log::Warning(request.text());
        kt_UI::SetText(LogText, request.text());
    }
    // No branch above returns early, so the flag is cleared after a failure too; otherwise the
    // panel would refuse further look-ups and bans.
    isRequesting = false;
    ShowLoading(false);
}

// --- Ban and unban -----------------------------------------------------------------------------

void kt_BanManagerPro::Ban() {
    if (!CurrentUser) {
        kt_UI::SetText(LogText, "Don't have any user to ban");
        return;
    }
    const std::string reason = kt_UI::TextOf(ReasonText);
    if (reason.empty()) {
        Log::Info("Need have an reason to ban, no?");
        kt_UI::SetText(LogText, "Write an reason to ban this user.");
        return;
    }
    // The busy test comes after the input checks, so a missing account or reason is still reported
    // while a request is running.
    if (isRequesting) return;
    StartCoroutine(BanRoutine(true, reason));
}

void kt_BanManagerPro::UnBan() {
    if (!CurrentUser) {
        kt_UI::SetText(LogText, "Don't have any user to ban");
        return;
    }
    if (isRequesting) return;
    // An unban carries no reason; BanRoutine() adds the reason and address fields only for a ban.
    StartCoroutine(BanRoutine(false, {}));
}

Platform::Routine kt_BanManagerPro::BanRoutine(bool ban, std::string reason) {
    isRequesting = true;
    ShowLoading(true);
    const std::string name = CurrentUser->LoginName;
    Platform::WebForm form = StaffForm(name);
    if (ban) {
        form.AddField("reason", reason);
        form.AddField("myIP", CurrentUser->IP);
    }
    form.AddField("mBy", "Admin");
    form.AddField("type", ban ? 1 : 2);
    // The signature is made from the same name that StaffForm() put into the form, so the two have
    // to change together.
    form.AddField("hash", kt_DataBaseUtils::Signature(name));
    if (const kt_DataBase* db = kt_DataBase::Instance) db->AddStaff(form);
    kt_Request request(URLType::Ban, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (IsSuccess(request.text())) {
        kt_UI::SetText(StatusText, ban ? "<b>Status:</b> Banned" : "<b>Status:</b> Normal User");
        kt_UI::SetText(LogText, ban ? "User banned." : "User UnBanned.");
        ShowBanControls(ban);
    } else {
        Log::Warning(request.text());
        kt_UI::SetText(LogText, request.text());
    }
    isRequesting = false;
    ShowLoading(false);
}

// --- Role and gems -----------------------------------------------------------------------------

void kt_BanManagerPro::ChangeStatus(int newstatus) {
    // The range is checked here because UpdateRoutine() later casts the number to Status and uses
    // it as a button index.
    if (!CurrentUser || newstatus < 0 || newstatus > 3 || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(UpdateRoutine(Update::Role, newstatus));
}

Platform::Routine kt_BanManagerPro::UpdateRoutine(Update update, int value) {
    // This is a counter and not a flag because a gem change can start while a role change is
    // waiting. busy() stays true until the last of them has finished.
    ++changing_;
    SetStatusButtons(false, -1);
    ShowLoading(true);
    const bool role = update == Update::Role;
    // The name is copied before the wait: a look-up is not blocked meanwhile and may put another
    // account into CurrentUser, but the log must name the account this request was for.
    const std::string name = CurrentUser->LoginName;
    Platform::WebForm form = StaffForm(name);
    form.AddField(role ? "status" : "score", value);
    form.AddField("type", role ? 3 : 1);
    form.AddField("hash", kt_DataBaseUtils::Signature(name));
    if (const kt_DataBase* db = kt_DataBase::Instance) db->AddStaff(form);
    kt_Request request(role ? URLType::Ban : URLType::DataBase, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (ReplyText::Contains(request.text(), ReplyText::kUpdate)) {
        if (role) {
            // The new role becomes the disabled button, so the same role cannot be picked twice in
            // a row.
            SetStatusButtons(true, value);
            kt_UI::SetText(StatusText, std::string("<b>Status:</b> ") +
                                           LoginUserInfo::StatusName(static_cast<Status>(value)));
        } else {
            // Setting gems leaves the role alone, so the button of the account's known role is
            // disabled again; -1 enables them all when no account is selected.
            SetStatusButtons(true, CurrentUser ? static_cast<int>(CurrentUser->UserStatus) : -1);
            kt_UI::SetText(LogText, "Gems set to " + std::to_string(value) + ".");
        }
    } else {
        Log::Warning(std::string(role ? "Can't update status for: " : "Can't set the gems of: ") +
                     name + " error: " + request.text());
        kt_UI::SetText(LogText, request.text());
    }
    ShowLoading(false);
    --changing_;
}

void kt_BanManagerPro::ChangeCoin() {
    const auto gems = Protocol::kt_DataBaseUtils::TryParseInt(kt_UI::TextOf(Coin));
    // Text that gives no number sends nothing. The test is for presence, so an entered 0 still
    // goes through.
    if (!gems || !CurrentUser || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(UpdateRoutine(Update::Gems, *gems));
}

}  // namespace Toffola::Accounts
