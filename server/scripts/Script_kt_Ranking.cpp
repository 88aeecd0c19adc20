#include "protocol/ReplyText.h"
#include "server/scripts/ReplyLines.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

// The best players by total score, one line each; "009" when nobody is registered.
HttpReply Ranking(const FormReader& form, AppContext& context) {
    long long top = form.OptionalInt("top").value_or(100);
    if (top < 1) top = 100;
    if (top > 1000) top = 1000;
    const auto accounts = context.storage.Ranking(static_cast<int>(top));
    if (accounts.empty()) return Text(std::string(Protocol::ReplyText::kNoPlayers));
    std::string body;
    for (const auto& account : accounts)
        body += ReplyLines::RankingLine(account) + "\n";
    return Text(std::move(body));
}

}  // namespace Toffola::Server::Scripts
