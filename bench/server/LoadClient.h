#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Toffola::Bench {

// What one load run measured inside its measuring window.
struct LoadResult {
    std::uint64_t requests = 0;  // answered with status 200 and the expected marker
    std::uint64_t errors = 0;    // anything else, including broken connections
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double RequestsPerSecond() const {
        return seconds > 0 ? static_cast<double>(requests) / seconds : 0;
    }
};

// Drives a loopback HTTP server over keep-alive connections, one request in flight per
// connection: connection i sends requests[i % requests.size()] again and again. Stops by itself
// after warm-up + duration or maxRequests, whichever comes first.
// With rate 0 every connection sends its next request as soon as the reply is in (the most the
// server can do). With a rate, the connections together send that many requests a second on a
// fixed schedule and a request's latency counts from its scheduled time, so a stalled server
// cannot hide its stall by slowing the client down.
class LoadClient {
  public:
    struct Options {
        unsigned connections = 256;
        unsigned threads = 4;
        std::chrono::milliseconds warmup{1000};
        std::chrono::milliseconds duration{5000};
        std::uint64_t maxRequests = 20'000'000;
        double rate = 0;  // requests a second over all connections; 0: as fast as replies come
        std::string marker = "success";  // a reply counts when its body contains this
        std::string refusal;             // ...and not this (when set)
        // Loopback addresses (127.x.y.z) connection i connects from, in turn; empty: 127.0.0.1.
        std::vector<std::string> sources;
    };

    static LoadResult Run(std::uint16_t port, const std::vector<std::string>& requests,
                          const Options& options);
};

}  // namespace Toffola::Bench
