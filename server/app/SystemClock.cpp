/*
 * Cuts the system clock to whole seconds; clock corrections can move it backwards.
 */
#include "server/app/SystemClock.h"

#include <chrono>

namespace Toffola::Server {

long long SystemClock::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Toffola::Server
