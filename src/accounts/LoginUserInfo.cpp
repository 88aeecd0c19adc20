/*
 * Builds an account record from the split fields of a sign-in reply, keeps its counters current
 * and writes them into request forms. Parsing runs in two stages: the status and all the numbers
 * are checked first, and members are assigned only after every check has passed, so a rejected
 * reply cannot leave a half-filled record.
 */
#include "accounts/LoginUserInfo.h"

#include <limits>
#include <optional>

#include "accounts/kt_DataBaseUtils.h"
#include "protocol/UserRecordLine.h"

namespace Toffola::Accounts {

namespace {

// Gives no value for a number outside the range of int, such as 2147483648, where a plain cast
// would yield a different number.
std::optional<int> Narrow(long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

bool LoginUserInfo::ParseFullData(const std::vector<std::string>& data) {
    const auto line = Protocol::UserRecordLine::Parse(data);
    // The status has to be within 0..3 before the cast below, since a cast to the enum would
    // accept any integer.
    if (!line || line->userStatus < 0 || line->userStatus > 3) return false;
    const auto kills = Narrow(line->kills), deaths = Narrow(line->deaths),
               score = Narrow(line->score), playTime = Narrow(line->playTime),
               id = Narrow(line->id), coins = Narrow(line->coins), life = Narrow(line->life),
               checkMessage = Narrow(line->checkMessage);
    // This tests whether each value is present, not whether it is non-zero: an account with 0
    // kills passes.
    if (!kills || !deaths || !score || !playTime || !id || !coins || !life || !checkMessage)
        return false;
    LoginName = line->loginName;
    NickName = line->nickName;
    Kills = *kills;
    Deaths = *deaths;
    Score = *score;
    PlayTime = *playTime;
    UserStatus = static_cast<Status>(line->userStatus);
    ID = *id;
    SetFriends(line->friends);
    Coins = *coins;
    SavedIP = line->savedIp;
    Life = *life;
    CheckMessage = *checkMessage;
    Message = line->message;
    Session = line->session;
    return true;
}

void LoginUserInfo::SetFriends(const std::string& line) {
    if (line.empty()) return;
    FriendList.clear();
    std::size_t start = 0;
    while (true) {
        const auto slash = line.find('/', start);
        // For "ann/bob" the first pass takes 3 characters from 0, and the second starts at 4 and
        // finds no slash. The count is then npos - 4, which substr cuts down to the rest of the
        // line, "bob".
        FriendList.push_back(line.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

Platform::WebForm& LoginUserInfo::AddData(Platform::WebForm& form) const {
    form.AddField("kills", Kills);
    form.AddField("deaths", Deaths);
    form.AddField("score", Score);
    form.AddField("Life", Life);
    form.AddField("CheckMessage", CheckMessage);
    return form;
}

void LoginUserInfo::SetNewData(int score, int kills, int deaths) {
    Score += score;
    Kills += kills;
    Deaths += deaths;
}

void LoginUserInfo::Update(const std::vector<std::string>& data, const LoginUserInfo& current) {
    Life = current.Life;
    Score = current.Score;
    Kills = current.Kills;
    // Index 13 exists only from 14 fields on; a shorter reply keeps the old CheckMessage.
    if (data.size() > 13) CheckMessage = kt_DataBaseUtils::ToInt(data[13]);
}

const char* LoginUserInfo::StatusName(Status status) {
    switch (status) {
        case Status::NormalUser:
            return "NormalUser";
        case Status::Admin:
            return "Admin";
        case Status::Moderator:
            return "Moderator";
        case Status::Banned:
            return "Banned";
    }
    return "NormalUser";
}

}  // namespace Toffola::Accounts
