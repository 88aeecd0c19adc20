/*
 * Declares the IClock that reads real time and holds no state.
 */
#pragma once

#include "server/app/IClock.h"

namespace Toffola::Server {

class SystemClock : public IClock {
  public:
    long long Now() const override;
};

}  // namespace Toffola::Server
