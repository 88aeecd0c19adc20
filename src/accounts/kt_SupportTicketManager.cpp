/*
 * Loads the staff's support tickets and bug reports, shows each kind as its own list of rows, and
 * sends replies or fetches a bug's replay. Each server call is a coroutine that awaits a
 * kt_Request built on DevForm. A list reply goes through ParseList into Instance, which replaces
 * the rows; selecting a row fills the shared detail view and sets one of two current items, which
 * the reply and replay actions then use. A successful reply removes the row and clears the detail.
 */
#include "accounts/kt_SupportTicketManager.h"

#include <filesystem>
#include <fstream>

#include "accounts/kt_DataBase.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Templates.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "protocol/ReplayPacking.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;
using URLType = kt_PortalisDataBase::URLType;

namespace {
constexpr const char* kDev = "dev";
constexpr const char* kReplyHint = "Reply...";
}  // namespace

// Reads title, message, reply, ID and user from a line; the fields "Crash", "It stops", "", "12",
// "Ann" give ticket 12 with no reply. Extra fields are ignored. `malformed` is only added to, so
// the caller starts it at zero.
std::vector<kt_SupportTicketManager::Ticket> kt_SupportTicketManager::ParseList(
    const std::string& reply, int* malformed) {
    std::vector<Ticket> list;
    for (const std::string& line : ReplyText::SplitLines(reply)) {
        // Lines of up to two characters are dropped silently, not counted as malformed.
        if (line.size() <= 2) continue;
        const auto fields = ReplyText::SplitFields(line);
        // The size test comes first because fields[3] could otherwise lie past the end; a short
        // line and an unreadable ID both end as nullopt.
        const auto id =
            fields.size() >= 5 ? Protocol::kt_DataBaseUtils::TryParseInt(fields[3]) : std::nullopt;
        if (!id) {
            if (malformed) ++*malformed;
            continue;
        }
        Ticket ticket;
        // The free text comes escaped, so that line breaks and bars keep the line's shape.
        ticket.Title = ReplyText::UnescapeField(fields[0]);
        ticket.Message = ReplyText::UnescapeField(fields[1]);
        ticket.Reply = ReplyText::UnescapeField(fields[2]);
        ticket.ID = *id;
        ticket.User = fields[4];
        list.push_back(std::move(ticket));
    }
    return list;
}

void kt_SupportTicketManager::Start() {
    LoadBugs();
    LoadTickets();
}

// Common fields of the requests made here; `type` selects the action: 3 lists, 4 replies, 6
// fetches a replay. Staff fields are added only while a kt_DataBase instance exists.
Platform::WebForm kt_SupportTicketManager::DevForm(int type) const {
    Platform::WebForm form;
    form.AddField("hash", kt_DataBaseUtils::Signature(kDev));
    form.AddField("name", kDev);
    form.AddField("type", type);
    if (const kt_DataBase* db = kt_DataBase::Instance) db->AddStaff(form);
    return form;
}

void kt_SupportTicketManager::LoadTickets() {
    if (kt_PortalisDataBase::Instance()) StartCoroutine(ListRoutine(Kind::Ticket));
}

void kt_SupportTicketManager::LoadBugs() {
    if (kt_PortalisDataBase::Instance()) StartCoroutine(ListRoutine(Kind::Bug));
}

Platform::Routine kt_SupportTicketManager::ListRoutine(Kind kind) {
    // Counted down right after the await, before the failure test, so a failed request does not
    // leave the count raised.
    ++requests_;
    kt_Request request(kind == Kind::Ticket ? URLType::Support : URLType::BugsPhp, DevForm(3));
    co_await request;
    --requests_;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
        co_return;
    }
    int malformed = 0;
    const auto list = ParseList(request.text(), &malformed);
    if (malformed > 0)
        Log::Warning("Support list: " + std::to_string(malformed) +
                     " line(s) that are not tickets were left out");
    Instance(kind, list);
}

void kt_SupportTicketManager::InstanceTickets(const std::vector<Ticket>& list) {
    Instance(Kind::Ticket, list);
}

void kt_SupportTicketManager::InstanceBugs(const std::vector<Ticket>& list) {
    Instance(Kind::Bug, list);
}

void kt_SupportTicketManager::Instance(Kind kind, const std::vector<Ticket>& list) {
    auto& rows = kind == Kind::Ticket ? tickets_ : bugs_;
    auto* panel = (kind == Kind::Ticket ? TicketsPanel : TicketsPanel2).Get();
    for (const auto& row : rows)
        if (auto* r = row.Get()) Platform::Object::Destroy(r);
    rows.clear();
    for (const Ticket& ticket : list) {
        Platform::GameObject* row =
            Platform::Templates::Instantiate(TicketTemplate, panel ? panel->gameObject() : nullptr);
        if (!row) continue;
        row->name = (kind == Kind::Bug ? "Bug_" : "Ticket_") + std::to_string(ticket.ID);
        if (auto* item = row->GetComponent<kt_SupportTicket>()) {
            // Set here because GetInfo leaves isBug alone; Select relies on it to choose the
            // manager's method.
            item->isBug = kind == Kind::Bug;
            item->GetInfo(ticket, this);
        }
        rows.emplace_back(row);
    }
    kt_UI::StackRows(panel, rows, rowHeight);
}

// Walks both lists, so choosing a bug also turns the row highlighted among the tickets white
// again.
void kt_SupportTicketManager::Show(const kt_SupportTicket& item) {
    // The selected item stands out in its list.
    for (const auto* rows : {&tickets_, &bugs_})
        for (const auto& row : *rows)
            if (auto* r = row.Get())
                if (auto* face = r->GetComponent<Platform::Graphic>())
                    face->color = r == item.gameObject() ? Platform::Color::FromBytes(255, 236, 160)
                                                         : Platform::Color::white();
    kt_UI::SetText(MessageText, item.ticket.Message);
    kt_UI::SetText(TitleText, item.ticket.Title);
    kt_UI::SetText(NameText, item.ticket.User);
    if (auto* input = ReplyInput.Get()) {
        // An item without a reply shows the hint, not text to type after.
        input->SetTextWithoutNotify(item.ticket.Reply);
        kt_UI::SetText(input->placeholder, kReplyHint);
    }
}

// Setting one selection clears the other, so at most one of ReplyTicktt and Reply has an item to
// answer.
void kt_SupportTicketManager::SelectTicket(kt_SupportTicket* ticket) {
    if (!ticket) return;
    CurrentTicket = ticket;
    CurrentTicket2 = nullptr;
    Show(*ticket);
}

void kt_SupportTicketManager::SelectBug(kt_SupportTicket* ticket) {
    if (!ticket) return;
    CurrentTicket2 = ticket;
    CurrentTicket = nullptr;
    Show(*ticket);
}

void kt_SupportTicketManager::ClearDetail() {
    if (auto* input = ReplyInput.Get()) input->SetTextWithoutNotify("");
    kt_UI::SetText(MessageText, "");
    kt_UI::SetText(TitleText, "");
    kt_UI::SetText(NameText, "");
}

void kt_SupportTicketManager::ReplyTicktt() {
    const std::string reply = kt_UI::TextOf(ReplyInput);
    if (!CurrentTicket || reply.empty() || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(ReplyRoutine(Kind::Ticket, CurrentTicket, reply));
}

void kt_SupportTicketManager::Reply() {
    const std::string reply = kt_UI::TextOf(ReplyInput);
    if (!CurrentTicket2 || reply.empty() || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(ReplyRoutine(Kind::Bug, CurrentTicket2, reply));
}

// `item` and `reply` are taken by value because the coroutine outlives its caller: a new selection
// or edited input during the wait does not change what is answered.
Platform::Routine kt_SupportTicketManager::ReplyRoutine(Kind kind,
                                                        Platform::Ref<kt_SupportTicket> item,
                                                        std::string reply) {
    ++requests_;
    Platform::WebForm form = DevForm(4);
    form.AddField("id", item->ticket.ID);
    form.AddField("reply", reply);
    kt_Request request(kind == Kind::Ticket ? URLType::Support : URLType::BugsPhp, form);
    co_await request;
    --requests_;
    if (request.failed()) {
        Log::Warning("Error: " + request.error());
    } else if (ReplyText::Contains(request.text(), ReplyText::kSuccess)) {
        auto& rows = kind == Kind::Ticket ? tickets_ : bugs_;
        // The row may have been destroyed during the wait, for example by a reloaded list, so the
        // reference is looked up again.
        if (auto* answered = item.Get()) {
            std::erase_if(rows,
                          [&](const auto& row) { return row.Get() == answered->gameObject(); });
            Platform::Object::Destroy(answered->gameObject());
        }
        kt_UI::StackRows((kind == Kind::Ticket ? TicketsPanel : TicketsPanel2).Get(), rows,
                         rowHeight);
        CurrentTicket = nullptr;
        CurrentTicket2 = nullptr;
        ClearDetail();
    } else {
        Log::Warning(request.text());
    }
}

void kt_SupportTicketManager::DownloadReplay() {
    if (!CurrentTicket2 || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(ReplayRoutine(CurrentTicket2));
}

Platform::Routine kt_SupportTicketManager::ReplayRoutine(Platform::Ref<kt_SupportTicket> item) {
    ++requests_;
    // Copied before the await, since the file name needs it when the row may already be gone.
    const int id = item->ticket.ID;
    Platform::WebForm form = DevForm(6);
    form.AddField("id", id);
    kt_Request request(URLType::BugsPhp, form);
    co_await request;
    --requests_;
    // The text also picks the log level: a status starting with "Replay saved" is logged as
    // information, the rest as warnings, so rewording it can change the level.
    std::string status;
    std::string why;
    if (request.failed()) {
        status = "Error: " + request.error();
    } else if (request.text().rfind("error:", 0) == 0) {
        // rfind at position 0 tests the prefix only; "error:" further inside a reply does not
        // match.
        status = "No replay: " + request.text();
    } else if (auto text = Protocol::ReplayPacking::Unpack(request.text(), why)) {
        const std::filesystem::path folder =
            replayFolder.empty() ? Platform::PlayerPrefs::DataDirectory() / "replays"
                                 : std::filesystem::path(replayFolder);
        const auto path = folder / ("bug-" + std::to_string(id) + ".jsonl");
        // A folder that cannot be created is not reported here; it shows up as a failed open
        // below.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // Bug 12 goes to bug-12.jsonl, and a second download replaces it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *text;
        // close() flushes and sets the fail state on an error, so the test after it covers
        // opening, writing and flushing.
        out.close();
        status = out ? "Replay saved: " + path.string() : "Cannot write " + path.string();
    } else {
        status = "Replay refused: " + why;
    }
    (status.rfind("Replay saved", 0) == 0 ? Log::Info : Log::Warning)(status);
    kt_UI::SetText(ReplayStatus, status);
}

}  // namespace Toffola::Accounts
