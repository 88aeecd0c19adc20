#include "accounts/kt_DataBaseStatictics.h"

#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Request.h"
#include "accounts/kt_UI.h"
#include "platform/core/Log.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {

using Protocol::ReplyText;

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
    const auto fields = ReplyText::SplitFields(request.text());
    if (request.failed()) {
        Platform::Log::Warning("Error: " + request.error());
    } else if (ReplyText::Contains(fields[0], ReplyText::kInfo) && fields.size() >= 5) {
        kt_UI::SetText(PlayersText, fields[1]);
        kt_UI::SetText(RecentPlayersText, fields[2]);
        kt_UI::SetText(BannedPlayersText, fields[3]);
        kt_UI::SetText(PlayTimeText,
                       kt_DataBaseUtils::TimeFormat(kt_DataBaseUtils::ToInt(fields[4])));
    } else {
        Platform::Log::Warning(request.text());
    }
}

}  // namespace Toffola::Accounts
