/*
 * Requests the top players from the server and shows them as a column of rows, picking out the
 * signed-in player's own. Awake() starts the first request, and Start() and OnEnable() refresh
 * only once a first request has finished. The reply goes through ParseList() into the user list,
 * from which InstanceUI() rebuilds the rows. The Requesting flag keeps Refresh() from starting a
 * second request while one is running.
 */
#include "accounts/kt_RankingPro.h"

#include "accounts/kt_DataBase.h"
#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_RankingUIPro.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Templates.h"
#include "platform/ui/Graphic.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;

namespace {
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

// Sets noPlayers on each call but only adds to malformed, so the caller must start that counter at
// zero. Both pointers may be null.
std::vector<LoginUserInfo> kt_RankingPro::ParseList(const std::string& reply, bool* noPlayers,
                                                    int* malformed) {
    std::vector<LoginUserInfo> list;
    // Only the whole reply is the no-players answer: "009" may well be part of a score or a
    // nick name.
    const bool none = Trimmed(reply) == ReplyText::kNoPlayers;
    if (noPlayers) *noPlayers = none;
    if (none) return list;
    for (const std::string& line : ReplyText::SplitLines(reply)) {
        if (line.empty()) continue;
        const auto fields = ReplyText::SplitFields(line);
        // The fields up to index 5 are read below, so a shorter line is counted and dropped; extra
        // fields are ignored.
        if (fields.size() < 6) {
            if (malformed) ++*malformed;
            continue;
        }
        LoginUserInfo info;
        info.LoginName = fields[0];
        info.NickName = fields[1];
        info.Kills = kt_DataBaseUtils::ToInt(fields[2]);
        info.Deaths = kt_DataBaseUtils::ToInt(fields[3]);
        info.Kills = kt_DataBaseUtils::ToInt(fields[4]);
        const int role = kt_DataBaseUtils::ToInt(fields[5]);
        // The range is checked before the cast so that an unknown role such as 7 becomes a normal
        // user and not an invalid enum value.
        info.UserStatus = role >= 0 && role <= 3 ? static_cast<LoginUserInfo::Status>(role)
                                                 : LoginUserInfo::Status::NormalUser;
        list.push_back(std::move(info));
    }
    return list;
}

std::string kt_RankingPro::RankLabel(int rank) {
    return rank > 1000 ? "+999" : std::to_string(rank);
}

void kt_RankingPro::Awake() {
    if (kt_PortalisDataBase::Instance()) StartCoroutine(RequestRoutine());
}

// Does nothing while the request from Awake() is still running, since its reply will fill the list
// anyway.
void kt_RankingPro::Start() {
    if (firstRequestDone_) Refresh();
}

// The player's own figures come from the local record, so they appear without waiting for the
// ranking reply.
void kt_RankingPro::OnEnable() {
    if (firstRequestDone_) Refresh();
    const kt_DataBase* db = kt_DataBase::Instance;
    if (db && db->isLogged() && db->LocalUser) {
        kt_UI::SetText(UserName, db->LocalUser->NickName);
        kt_UI::SetText(Score, std::to_string(db->LocalUser->Kills));
        kt_UI::SetText(Level, std::to_string(db->LocalUser->Deaths));
    }
}

// The old rows go before the reply arrives, so the list stays empty if the request then fails.
void kt_RankingPro::Refresh() {
    if (Requesting || !kt_PortalisDataBase::Instance()) return;
    ClearRows();
    StartCoroutine(RequestRoutine());
}

// Entries whose object is already gone give null and are skipped; the list is emptied either way.
void kt_RankingPro::ClearRows() {
    for (const auto& row : currentList)
        if (auto* r = row.Get()) Platform::Object::Destroy(r);
    currentList.clear();
}

Platform::Routine kt_RankingPro::RequestRoutine() {
    Requesting = true;
    Platform::WebForm form;
    form.AddField("top", Top);
    kt_Request request(kt_PortalisDataBase::URLType::Ranking, form);
    co_await request;
    if (request.isNetworkError()) {
        Log::Warning("Error: " + request.error());
    } else {
        bool none = false;
        int malformed = 0;
        users = ParseList(request.text(), &none, &malformed);
        if (none) Log::Info("Any user register yet.");
        if (malformed > 0)
            Log::Warning("Ranking: " + std::to_string(malformed) +
                         " line(s) that are not ranking rows were left out");
        InstanceUI(users);
    }
    // Set after a network error too, so that the next time the screen is enabled the request is
    // tried again.
    firstRequestDone_ = true;
    Requesting = false;
}

void kt_RankingPro::InstanceUI(const std::vector<LoginUserInfo>& list) {
    ClearRows();
    const kt_DataBase* db = kt_DataBase::Instance;
    // Left empty when nobody is signed in; the check in the loop then keeps a row with an empty
    // nick name from being marked as the player's own.
    const std::string own = db && db->isLogged() && db->LocalUser ? db->LocalUser->NickName : "";
    auto* panel = RankingPanel.Get();
    int rank = 0;
    for (const LoginUserInfo& info : list) {
        // Counted before the row is created, so a row that can't be instantiated leaves a gap and
        // doesn't shift the ranks after it.
        ++rank;
        Platform::GameObject* row = Platform::Templates::Instantiate(
            RankingUITemplate, panel ? panel->gameObject() : nullptr);
        if (!row) continue;
        row->name = "Rank_" + std::to_string(rank);
        if (auto* ui = row->GetComponent<kt_RankingUIPro>()) {
            ui->RP = this;
            ui->SetInfo(info, rank);
        }
        currentList.emplace_back(row);
        if (!own.empty() && info.NickName == own) {
            if (auto* face = row->GetComponent<Platform::Graphic>())
                face->color = Platform::Color::FromBytes(255, 236, 160);
            kt_UI::SetText(RankText, RankLabel(rank));
            Log::Info("Your rank: " + std::to_string(rank));
        }
    }
    // Placed after the loop because the layout needs the complete list of rows.
    kt_UI::StackRows(panel, currentList, rowHeight);
}

}  // namespace Toffola::Accounts
