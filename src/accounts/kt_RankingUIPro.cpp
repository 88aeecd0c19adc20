/*
 * Fills one ranking row from a player record; the rank comes from the caller, and a repeated call
 * replaces what the row showed before.
 */
#include "accounts/kt_RankingUIPro.h"

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_UI.h"

namespace Toffola::Accounts {

void kt_RankingUIPro::SetInfo(const LoginUserInfo& info, int rank) {
    kt_UI::SetText(RankText, std::to_string(rank));
    kt_UI::SetText(PlayerNameText, info.NickName);
    kt_UI::SetText(ScoreText, std::to_string(info.Kills));
    kt_UI::SetText(KillsText, std::to_string(info.Kills));
    kt_UI::SetText(DeathsText, std::to_string(info.Deaths));
}

}  // namespace Toffola::Accounts
