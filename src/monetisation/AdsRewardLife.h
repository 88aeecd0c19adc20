#pragma once

#include "monetisation/AdsRewardBase.h"

namespace Toffola::Scripts::Monetisation {

// The life shop's video: a life on the first video and then on every third, counted in "numm"
// together with the free-life tap.
class AdsRewardLife : public AdsRewardBase {
  protected:
    void GiveReward() override;
};

}  // namespace Toffola::Scripts::Monetisation
