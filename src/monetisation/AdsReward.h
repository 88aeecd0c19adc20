#pragma once

#include "monetisation/AdsRewardBase.h"

namespace Toffola::Scripts::Monetisation {

// The gem shop's video: 10 gems into the account record.
class AdsReward : public AdsRewardBase {
  public:
    int gems = 10;

  protected:
    void GiveReward() override;
};

}  // namespace Toffola::Scripts::Monetisation
