#include "protocol/UserRecordLine.h"

#include "protocol/ReplyText.h"
#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {

std::string UserRecordLine::Format() const {
    return ReplyText::JoinFields(
        {std::string(ReplyText::kSuccess), loginName, nickName, std::to_string(kills),
         std::to_string(deaths), std::to_string(score), std::to_string(playTime),
         std::to_string(userStatus), std::to_string(id), friends, std::to_string(coins), savedIp,
         std::to_string(life), std::to_string(checkMessage), message, session});
}

std::optional<UserRecordLine> UserRecordLine::Parse(const std::vector<std::string>& fields) {
    if (fields.size() < kRecordFields || !ReplyText::Contains(fields[0], ReplyText::kSuccess))
        return std::nullopt;
    UserRecordLine line;
    bool ok = true;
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
    if (fields.size() > kRecordFields) line.session = fields[kRecordFields];
    if (!ok) return std::nullopt;
    return line;
}

}  // namespace Toffola::Protocol
