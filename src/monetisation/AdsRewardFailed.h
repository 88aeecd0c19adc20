#pragma once

#include "monetisation/AdsRewardBase.h"

namespace Toffola::Scripts::Monetisation {

// The fail offer's video: the failed level goes on (its extra moves or time), and the offer's
// banner plays to its end.
class AdsRewardFailed : public AdsRewardBase {
  protected:
    void GiveReward() override;
};

}  // namespace Toffola::Scripts::Monetisation
