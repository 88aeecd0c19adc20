#pragma once

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

// The backend totals of the moderation scene: players, recent players, banned players and the
// play time of all players.
class kt_DataBaseStatictics : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::Text> PlayersText;
    Platform::Ref<Platform::Text> RecentPlayersText;
    Platform::Ref<Platform::Text> BannedPlayersText;
    Platform::Ref<Platform::Text> PlayTimeText;

    // The totals of a statistics reply ("info|players|recent|banned|play seconds"), or none
    // when the reply is not one.
    struct Totals {
        std::string players, recentPlayers, bannedPlayers;
        int playTimeSeconds = 0;
    };
    static std::optional<Totals> ParseTotals(const std::string& reply);

    bool requesting() const { return requesting_; }
    void Start() override;

  private:
    Platform::Routine LoadRoutine();
    bool requesting_ = false;
};

}  // namespace Toffola::Accounts
