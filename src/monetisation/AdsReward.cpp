/*
 * Grants the reward by bringing the wallet banner back, then adding gems to Score and saving the
 * record.
 */
#include "monetisation/AdsReward.h"

#include "progress/GuestRecord.h"

namespace Toffola::Scripts::Monetisation {

void AdsReward::GiveReward() {
    ShowBanner();
    Core::PlayerRecord::Get().Score += gems;
    Core::PlayerRecord::Save();
}

}  // namespace Toffola::Scripts::Monetisation
