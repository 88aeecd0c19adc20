#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

class LoginUserInfo;
class kt_RankingPro;

// One row of the ranking: rank, nick name, total score (in the score and the kills column) and
// level.
class kt_RankingUIPro : public Platform::Behaviour {
  public:
    Platform::Color AdminColor = Platform::Color::red();
    Platform::Color ModColor = Platform::Color::blue();
    Platform::Ref<Platform::Text> RankText;
    Platform::Ref<Platform::Text> PlayerNameText;
    Platform::Ref<Platform::Text> ScoreText;
    Platform::Ref<Platform::Text> KillsText;
    Platform::Ref<Platform::Text> DeathsText;
    Platform::Ref<kt_RankingPro> RP;

    void SetInfo(const LoginUserInfo& info, int rank);
};

}  // namespace Toffola::Accounts
