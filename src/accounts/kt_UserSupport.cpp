/*
 * Submits the player's tickets and bug reports, fetches the staff's answers and slides the support
 * window. The public methods check that a request makes sense, then start a coroutine whose Kind
 * picks the URL; the form's "type" is 1 to submit, 2 to ask for an answer and 5 to close.
 * SendRoutine and CheckRoutine hold `sending` while they run, and their callers refuse to start
 * while it is set, so the two do not overlap. CheckRoutine stores the ID in PendingReplyID, which
 * CloseRoutine sends later.
 */
#include "accounts/kt_UserSupport.h"

#include <algorithm>

#include "accounts/kt_DataBase.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "protocol/ReplayPacking.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Reply = Protocol::ReplyText;
using URLType = kt_PortalisDataBase::URLType;

namespace {
constexpr const char* kAwaiting = "AWAITING FOR REPLY...";
}  // namespace

std::string kt_UserSupport::TicketContent(const std::string& choice, const std::string& typed) {
    // "Payment" and "Lost coins" give "Payment: Lost coins". When either part is empty the other
    // stands alone without the colon, and two empty parts give an empty text.
    if (typed.empty()) return choice;
    if (choice.empty()) return typed;
    return choice + ": " + typed;
}

bool kt_UserSupport::TextsComplete(const std::string& title, const std::string& content) {
    // A title of 3 with a content of 14 passes; a content of 13 does not. Only CheckTexts applies
    // this rule, to the button; Send and SendBugs make their own tests.
    return title.size() >= 3 && content.size() > 13;
}

void kt_UserSupport::Awake() {
    // References already set are kept; the global instances only fill the gaps, so they must exist
    // by now to be picked up.
    if (!Portalis) Portalis = kt_Portalis::Instance;
    if (!DataBase) DataBase = kt_DataBase::Instance;
    kt_UI::SetActive(ReplyWindow, false);
    kt_UI::SetActive(Loading, false);
    kt_UI::SetActive(LoginBlock, false);
    kt_UI::SetInteractable(SummitButton, false);
}

void kt_UserSupport::Start() {
    kt_UI::SetActive(Support, true);
    if (SignedIn())
        OnLogin();
    else
        kt_UI::SetActive(LoginBlock, true);
}

bool kt_UserSupport::SignedIn() const {
    const kt_DataBase* db = DataBase.Get();
    // A guest counts as not signed in here. The LocalUser test is what lets the coroutines read
    // the nick name directly.
    return db && db->isLogged() && !db->isGuest() && db->LocalUser;
}

Platform::WebForm kt_UserSupport::AuthorForm(const std::string& nick) {
    Platform::WebForm form;
    form.AddField("hash", kt_DataBaseUtils::Signature(nick));
    form.AddField("name", nick);
    return form;
}

std::string kt_UserSupport::Choice() const {
    const auto* menu = dropdownMenu.Get();
    if (!menu || menu->options.empty()) return {};
    // A value outside the list picks the nearest end: of 3 options, 5 gives the last and -1 the
    // first. The empty list has to return earlier, since its upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    return menu->options[static_cast<std::size_t>(
        std::clamp(menu->value(), 0, static_cast<int>(menu->options.size()) - 1))];
}

void kt_UserSupport::SetSending(bool on) {
    sending = on;
    kt_UI::SetActive(Loading, on);
    // Ending a request does not enable the button again; that is left to CheckTexts, which judges
    // the texts as they are then.
    if (on) kt_UI::SetInteractable(SummitButton, false);
}

void kt_UserSupport::OnLogin() {
    kt_UI::SetActive(LoginBlock, false);
    if (!sending && SignedIn()) StartCoroutine(CheckRoutine(Kind::Ticket));
}

void kt_UserSupport::CheckTexts() {
    kt_UI::SetInteractable(SummitButton,
                           TextsComplete(kt_UI::TextOf(TitleInput), kt_UI::TextOf(ContentInput)));
}

void kt_UserSupport::Send() {
    const std::string title = kt_UI::TextOf(TitleInput);
    if (sending || !SignedIn() || title.empty() || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(
        SendRoutine(Kind::Ticket, title, TicketContent(Choice(), kt_UI::TextOf(ContentInput))));
}

void kt_UserSupport::AddReplay(Platform::WebForm& form, const std::string& replay) {
    if (replay.empty()) return;
    // The limit is on the packed size, so packing comes first: a long replay that packs small
    // enough still goes along.
    std::string packed = Protocol::ReplayPacking::Pack(replay);
    if (packed.size() > Protocol::ReplayPacking::kMaxPacked) {
        Log::Warning("The replay is too large to send with the report (" +
                     std::to_string(packed.size()) + " bytes packed)");
        return;
    }
    form.AddField("replay", packed);
}

void kt_UserSupport::SendBugs() {
    const std::string content = kt_UI::TextOf(ContentInput);
    if (sending || !SignedIn() || content.empty() || !kt_PortalisDataBase::Instance()) return;
    // A bug report uses the chosen topic as its title and the typed text alone as its content;
    // TitleInput is not read.
    StartCoroutine(SendRoutine(Kind::Bug, Choice(), content));
}

Platform::Routine kt_UserSupport::SendRoutine(Kind kind, std::string title, std::string content) {
    SetSending(true);
    kt_DataBase* db = DataBase.Get();
    const std::string nick = db->LocalUser->NickName;
    Platform::WebForm form = AuthorForm(nick);
    form.AddField("title", title);
    form.AddField("content", content);
    form.AddField("type", 1);
    // Calling an unset std::function throws, so the source is tested before it is asked for a
    // replay.
    if (kind == Kind::Bug && replaySource) AddReplay(form, replaySource());
    db->AddSession(form);
    kt_Request request(kind == Kind::Ticket ? URLType::Support : URLType::BugsPhp, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (Reply::Contains(request.text(), Reply::kSuccess)) {
        // Looked up again because the database object or its user may have gone during the wait.
        db = DataBase.Get();
        if (kind == Kind::Ticket && db && db->LocalUser) {
            // A failed or refused request never gets here and costs nothing. With 6000 coins, 3500
            // remain, and both saves follow the subtraction so that they come after the new
            // balance is set.
            db->LocalUser->Coins -= kTicketCost;
            db->SaveData();
            db->SaveNewCoins();
        }
        Log::Info("Summited!");
        kt_UI::SetText(MessageText, kind == Kind::Ticket ? title : content);
        kt_UI::SetText(ReplyText, kAwaiting);
        kt_UI::SetActive(Login, false);
        kt_UI::SetActive(Message, true);
    } else {
        Log::Warning(request.text());
    }
    // Every outcome above falls through to this line; an early return would leave `sending` set
    // and block later requests.
    SetSending(false);
}

void kt_UserSupport::Show() {
    kt_UI::SetActive(Login, true);
    kt_UI::SetActive(Support, true);
}

void kt_UserSupport::OpenTicket() {
    Open(Kind::Ticket);
}

void kt_UserSupport::OpenBugs() {
    Open(Kind::Bug);
}

void kt_UserSupport::Open(Kind kind) {
    kt_UI::SetActive(Support, true);
    const auto* panel = Support.Get();
    if (panel && panel->activeInHierarchy() && !sending && SignedIn()) {
        StartCoroutine(CheckRoutine(kind));
        kt_UI::SetActive(Close, true);
    }
}

// Only hides the Close object and tells the server nothing; CloseTicketIE is what closes the
// ticket there.
void kt_UserSupport::CloseTicket() {
    kt_UI::SetActive(Close, false);
}

Platform::Routine kt_UserSupport::CheckRoutine(Kind kind) {
    SetSending(true);
    kt_DataBase* db = DataBase.Get();
    const std::string nick = db->LocalUser->NickName;
    Platform::WebForm form = AuthorForm(nick);
    form.AddField("type", 2);
    db->AddSession(form);
    kt_Request request(kind == Kind::Ticket ? URLType::Support : URLType::BugsPhp, form);
    co_await request;
    const auto fields = Reply::SplitFields(request.text());
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (Reply::Contains(fields[0], Reply::kReply) && fields.size() >= 4) {
        // The message and the reply come escaped (line breaks and bars).
        kt_UI::SetText(MessageText, Reply::UnescapeField(fields[1]));
        kt_UI::SetText(ReplyText, fields[2].empty() ? kAwaiting : Reply::UnescapeField(fields[2]));
        PendingReplyID = kt_DataBaseUtils::ToInt(fields[3]);
        kt_UI::SetActive(ReplyWindow, true);
    }
    SetSending(false);
}

void kt_UserSupport::CloseTicketIE() {
    if (!SignedIn() || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(CloseRoutine());
}

Platform::Routine kt_UserSupport::CloseRoutine() {
    kt_DataBase* db = DataBase.Get();
    const std::string nick = db->LocalUser->NickName;
    Platform::WebForm form = AuthorForm(nick);
    form.AddField("id", PendingReplyID);
    form.AddField("type", 5);
    db->AddSession(form);
    kt_Request request(URLType::Support, form);
    co_await request;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (Reply::Contains(request.text(), Reply::kSuccess)) {
        if (auto* portalis = Portalis.Get()) portalis->SetLogText("Close ticket!");
        kt_UI::SetActive(ReplyWindow, false);
    } else {
        Log::Warning(request.text());
    }
}

void kt_UserSupport::ShowWindowIE(bool show) {
    // Set before the new slide starts: a running slide the other way compares it with its own
    // direction and ends.
    ShowWindow = show;
    StartCoroutine(SlideRoutine(show));
}

Platform::Routine kt_UserSupport::SlideRoutine(bool show) {
    const float target = show ? 0.0f : WindowSize;
    // The window is looked up anew each frame, so the slide ends if the window goes away between
    // two frames.
    while (auto* window = WindowTransform.Get()) {
        if (ShowWindow != show) co_return;  // a later slide took over
        Platform::Vector3 p = window->localPosition();
        const float step = ShowSpeed * 10 * Platform::Time::deltaTime();
        // Lands exactly on the target once it is within one step, rather than swinging around it.
        // At the default speed and 0.016 s a frame, a step is 16 units: from 141, eight steps
        // leave 13, and the ninth frame lands on 0.
        if (std::abs(target - p.x) <= step) {
            p.x = target;
            window->SetLocalPosition(p);
            co_return;
        }
        p.x += target > p.x ? step : -step;
        window->SetLocalPosition(p);
        co_await Platform::NextFrame{};
    }
}

}  // namespace Toffola::Accounts
