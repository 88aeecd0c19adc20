#pragma once

#include <atomic>

#include "server/app/IClock.h"

namespace Toffola::Server::Testing {

// The virtual clock of the application tests: time moves only when the test says so.
class ManualClock : public IClock {
  public:
    explicit ManualClock(long long start = 1'800'000'000) : now_(start) {}
    long long Now() const override { return now_.load(); }
    void Advance(long long seconds) { now_ += seconds; }

  private:
    std::atomic<long long> now_;
};

}  // namespace Toffola::Server::Testing
