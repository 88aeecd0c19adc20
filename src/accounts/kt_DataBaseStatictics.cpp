/*
 * Fetches the backend totals when the scene starts and writes them into the four texts. Start
 * launches LoadRoutine only if the settings exist, and the reply goes through ParseTotals. A
 * failed request or a reply that is no statistics line leaves the texts as they were and logs a
 * warning.
 */
#include "accounts/kt_DataBaseStatictics.h"

#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Protocol::ReplyText;

std::optional<kt_DataBaseStatictics::Totals> kt_DataBaseStatictics::ParseTotals(
    const std::string& reply) {
    const auto fields = ReplyText::SplitFields(reply);
    // The size is tested first, so the indexing below stays in range; further fields are ignored.
    // "info|10|2|1|3600" gives "10", "2", "1" and 3600.
    if (fields.size() < 5 || !ReplyText::Contains(fields[0], ReplyText::kInfo)) return std::nullopt;
    return Totals{fields[1], fields[2], fields[3], kt_DataBaseUtils::ToInt(fields[4])};
}

void kt_DataBaseStatictics::Start() {
    if (kt_PortalisDataBase::Instance()) StartCoroutine(LoadRoutine());
}

Platform::Routine kt_DataBaseStatictics::LoadRoutine() {
    requesting_ = true;
    Platform::WebForm form;
    form.AddField("type", "3");
    kt_Request request(kt_PortalisDataBase::URLType::RequestUser, form);
    co_await request;
    requesting_ = false;
    if (request.failed()) {
        Platform::Log::Warning("Error: " + request.error());
    } else if (const auto totals = ParseTotals(request.text())) {
        kt_UI::SetText(PlayersText, totals->players);
        kt_UI::SetText(RecentPlayersText, totals->recentPlayers);
        kt_UI::SetText(BannedPlayersText, totals->bannedPlayers);
        kt_UI::SetText(PlayTimeText, kt_DataBaseUtils::TimeFormat(totals->playTimeSeconds));
    } else {
        Platform::Log::Warning(request.text());
    }
}

}  // namespace Toffola::Accounts
