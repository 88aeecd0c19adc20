// The account client reads what the backend sends: the record line, the ranking, the ban list,
// the staff's ticket lists, a look-up, the statistics, the error table and the e-mail pattern must
// take any text without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_BanManagerPro.h"
#include "accounts/kt_BanSystem.h"
#include "accounts/kt_DataBaseStatictics.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_RankingPro.h"
#include "accounts/kt_SignUp.h"
#include "accounts/kt_SupportTicketManager.h"
#include "platform/core/Log.h"
#include "protocol/ReplyText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Toffola;
    static const bool quiet = (Platform::Log::SetConsoleOutput(false), true);
    (void)quiet;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const auto fields = Protocol::ReplyText::SplitFields(reply);
    Accounts::LoginUserInfo record;
    record.ParseFullData(fields);
    Accounts::kt_BanManagerPro::ParseLookup(fields);
    Accounts::kt_RankingPro::ParseList(reply);
    Accounts::kt_BanSystem::ParseList(reply);
    Accounts::kt_SupportTicketManager::ParseList(reply);
    Accounts::kt_DataBaseStatictics::ParseTotals(reply);
    Accounts::kt_Portalis::ErrorMessage(reply);
    Accounts::kt_SignUp::IsEmail(reply);
    return 0;
}
