/*
 * Writes an account record as one bar-separated line and reads it back from the split fields.
 * Format's order of calls and Parse's indexes describe the same layout separately, so a field
 * added or moved in one must be changed in the other as well. Parse yields a complete record or
 * none.
 */
#include "protocol/UserRecordLine.h"

#include <charconv>

#include "protocol/ReplyText.h"
#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {

std::string UserRecordLine::Format() const {
    // Built in one buffer: the server answers every refresh sign-in with this line.
    constexpr std::size_t kNumbers = 10, kDigits = 21;
    std::string out;
    out.reserve(ReplyText::kSuccess.size() + kNumbers * kDigits + loginName.size() +
                nickName.size() + friends.size() + savedIp.size() + message.size() +
                session.size() + kRecordFields);
    const auto text = [&](std::string_view field) { out.append(1, '|').append(field); };
    const auto number = [&](long long value) {
        char digits[kDigits];
        const auto end = std::to_chars(digits, digits + kDigits, value).ptr;
        out.append(1, '|').append(digits, end);
    };
    out.append(ReplyText::kSuccess);
    text(loginName);
    text(nickName);
    number(kills);
    number(deaths);
    number(score);
    number(playTime);
    number(userStatus);
    number(id);
    text(friends);
    number(coins);
    text(savedIp);
    number(life);
    number(checkMessage);
    text(message);
    text(session);
    return out;
}

std::optional<UserRecordLine> UserRecordLine::Parse(const std::vector<std::string>& fields) {
    // The count is tested first because it guards fields[0] and the fixed indexes below, even for
    // an empty list.
    if (fields.size() < kRecordFields || !ReplyText::Contains(fields[0], ReplyText::kSuccess))
        return std::nullopt;
    UserRecordLine line;
    bool ok = true;
    // A failure is noted in ok and reading goes on with 0, so the fields can be read in a row and
    // judged once at the end; a single "12x" rejects the whole record.
    auto integer = [&](std::size_t index) {
        const auto value = kt_DataBaseUtils::TryParseInt64(fields[index]);
        if (!value) ok = false;
        return value.value_or(0);
    };
    line.loginName = fields[1];
    line.nickName = fields[2];
    line.kills = integer(3);
    line.deaths = integer(4);
    line.score = integer(5);
    line.playTime = integer(6);
    line.userStatus = static_cast<int>(integer(7));
    line.id = integer(8);
    line.friends = fields[9];
    line.coins = integer(10);
    line.savedIp = fields[11];
    line.life = integer(12);
    line.checkMessage = integer(13);
    line.message = fields[14];
    // kRecordFields counts the success marker, so index 15 is the field just after the message.
    // Further fields are ignored.
    if (fields.size() > kRecordFields) line.session = fields[kRecordFields];
    if (!ok) return std::nullopt;
    return line;
}

}  // namespace Toffola::Protocol
