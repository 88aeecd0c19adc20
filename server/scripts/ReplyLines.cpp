/*
 * Builds the text lines the scripts send back, turning stored accounts, bans and tickets into
 * fields joined by "|". Short stored text goes through Clean, which loses separators, while the
 * ticket texts go through EscapeField. Field order is the contract with the reader of the line, so
 * a field may be blank but must not be dropped.
 */
#include "server/scripts/ReplyLines.h"

#include "protocol/ReplyText.h"
#include "protocol/UserRecordLine.h"

namespace Toffola::Server {

using Protocol::ReplyText;

namespace {
std::string N(long long value) {
    return std::to_string(value);
}
}  // namespace

// Swaps each "|", line feed or carriage return for one space, so the length stays the same:
// "a|b\n" becomes "a b ". Other characters pass through unchanged.
std::string ReplyLines::Clean(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '|' || c == '\n' || c == '\r') c = ' ';
    return out;
}

std::string ReplyLines::UserRecord(const Account& a, std::string session) {
    Protocol::UserRecordLine line;
    line.loginName = Clean(a.loginName);
    line.nickName = Clean(a.nickName);
    line.kills = a.kills;
    line.deaths = a.deaths;
    line.score = a.score;
    line.playTime = a.playTime;
    line.userStatus = a.status;
    line.id = a.id;
    line.friends = Clean(a.friends);
    line.coins = a.coins;
    line.savedIp = Clean(a.savedIp);
    line.life = a.life;
    line.checkMessage = a.checkMessage;
    line.message = Clean(a.message);
    // The token is moved in as given, without Clean, since it comes from the caller and not from
    // stored text.
    line.session = std::move(session);
    return line.Format();
}

std::string ReplyLines::RankingLine(const Account& a) {
    return ReplyText::JoinFields(
        {Clean(a.loginName), Clean(a.nickName), N(a.kills), N(a.deaths), N(a.kills), N(a.status)});
}

std::string ReplyLines::Lookup(const Account& a) {
    return ReplyText::JoinFields({std::string(ReplyText::kSuccess), Clean(a.loginName), N(a.kills),
                                  N(a.deaths), N(a.score), Clean(a.savedIp), N(a.status),
                                  N(a.playTime), Clean(a.nickName), N(a.coins)});
}

// A hidden address leaves an empty third field, as in "bob|spam||Admin", so the line has four
// fields either way.
std::string ReplyLines::BanLine(const BanEntry& e, bool showAddress) {
    return ReplyText::JoinFields(
        {Clean(e.user), Clean(e.reason), showAddress ? Clean(e.ip) : "", Clean(e.bannedBy)});
}

std::string ReplyLines::TicketLine(const Ticket& t) {
    return ReplyText::JoinFields({ReplyText::EscapeField(t.title),
                                  ReplyText::EscapeField(t.content),
                                  ReplyText::EscapeField(t.reply), N(t.id), Clean(t.user)});
}

std::string ReplyLines::TicketCheck(const Ticket& t) {
    return ReplyText::JoinFields({std::string(ReplyText::kReply), ReplyText::EscapeField(t.content),
                                  ReplyText::EscapeField(t.reply), N(t.id)});
}

}  // namespace Toffola::Server
