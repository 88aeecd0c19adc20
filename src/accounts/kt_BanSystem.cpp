/*
 * Fetches the ban list for the sign-in screen and decides from it whether the guest button is
 * enabled. Process() starts a coroutine that fills BanList and then compares this device's address
 * with the entries. CheckBanAccount() searches the same list by login name, so it finds nothing
 * before a list has arrived. Both kinds of match, and bans reported by the server, end in the same
 * notice.
 */
#include "accounts/kt_BanSystem.h"

#include "accounts/kt_GameData.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Platform::Log;
using Protocol::ReplyText;

void kt_BanSystem::Start() {
    // The notice covers everything else of its panel.
    if (auto* banned = BannedUI.Get()) banned->transform()->SetAsLastSibling();
}

void kt_BanSystem::ShowChecking(bool show) {
    kt_UI::SetActive(CheckingBanUI, show);
}

void kt_BanSystem::Process() {
    // A second call during a running fetch is ignored; once it has finished, a new call fetches
    // again and a valid list replaces BanList.
    if (processing_ || !kt_PortalisDataBase::Instance()) return;
    StartCoroutine(ProcessRoutine());
}

std::vector<kt_BanSystem::BanUserInfo> kt_BanSystem::ParseList(const std::string& reply,
                                                               int* malformed) {
    std::vector<BanUserInfo> entries;
    for (const std::string& line : ReplyText::SplitLines(reply)) {
        if (line.empty() || ReplyText::Contains(line, ReplyText::kResult)) continue;
        const auto fields = ReplyText::SplitFields(line);
        if (fields.size() < 4) {
            // The count is added to and not reset here, so the caller has to start it at zero, as
            // ProcessRoutine() does.
            if (malformed) ++*malformed;
            continue;
        }
        entries.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return entries;
}

Platform::Routine kt_BanSystem::ProcessRoutine() {
    processing_ = true;
    co_await Platform::WaitForSeconds(1.0f);
    Platform::WebForm form;
    form.AddField("typ", "0");
    kt_Request request(kt_PortalisDataBase::URLType::BanList, form);
    co_await request;
    const std::string& reply = request.text();
    // Only a network error takes the offline path for guests. A reply with neither marker is just
    // logged and leaves the guest button as it was.
    if (request.isNetworkError()) {
        Log::Warning("Error: " + request.error());
        if (auto* login = Login.Get()) login->AllowGuestOffline();
    } else if (ReplyText::Contains(reply, ReplyText::kResult)) {
        int malformed = 0;
        BanList = ParseList(reply, &malformed);
        if (malformed > 0)
            Log::Warning("Ban list: " + std::to_string(malformed) +
                         " line(s) without four fields were left out");
        DeviceCheck();
    } else if (ReplyText::Contains(reply, ReplyText::kEmpty)) {
        Log::Info("Don't have banned users.");
        EnableGuest();
    } else {
        Log::Warning(reply);
    }
    kt_GameData::Instance();
    ShowChecking(false);
    processing_ = false;
}

void kt_BanSystem::EnableGuest() {
    if (auto* login = Login.Get()) kt_UI::SetInteractable(login->GuestButton, true);
}

void kt_BanSystem::DeviceCheck() {
    const kt_Portalis* login = Login.Get();
    const std::string ip = login ? login->CurrentIp() : std::string();
    bool matched = false;
    for (std::size_t i = 0; i < BanList.size(); ++i)
        // The server shows other devices' addresses to staff only: an empty one is no match.
        if (!ip.empty() && BanList[i].IP == ip) {
            // The loop goes on after a match, so with two entries for one address the notice ends
            // up showing the later one.
            OnBan(static_cast<int>(i));
            matched = true;
        }
    if (!matched) EnableGuest();
}

bool kt_BanSystem::CheckBanAccount(const std::string& username) {
    for (std::size_t i = 0; i < BanList.size(); ++i)
        if (BanList[i].User == username) {
            Log::Warning("Ban detected!");
            OnBan(static_cast<int>(i));
            return true;
        }
    return false;
}

void kt_BanSystem::OnBan(int id) {
    // The index is checked while still signed, so -1 is turned away before the cast to size_t
    // would make it huge.
    if (id < 0 || id >= static_cast<int>(BanList.size())) return;
    ShowBanned(BanList[static_cast<std::size_t>(id)].Reason,
               BanList[static_cast<std::size_t>(id)].BannedBy);
}

void kt_BanSystem::ShowBanned(const std::string& reason, const std::string& bannedBy) {
    kt_UI::SetText(BannedText, "You has been permanently <b>banned</b> from the game due " +
                                   reason + " by " + bannedBy + ".");
    kt_UI::SetActive(BannedUI, true);
}

}  // namespace Toffola::Accounts
