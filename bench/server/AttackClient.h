#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Toffola::Bench {

// Hostile or unlucky traffic beside a load run: connections from loopback addresses of their
// own (127.x.y.z) sending one request again and again over keep-alive, as fast as the replies
// come, until Stop. Tallies the reply bodies (trimmed) so a run can say what the server
// answered. Blocking sockets, one thread a connection.
class AttackClient {
  public:
    // Connection i sends request(i) from source(i), each `interval` after the last began (0: as
    // soon as the reply is in).
    AttackClient(std::uint16_t port, unsigned connections,
                 std::function<std::string(unsigned)> source,
                 std::function<std::string(unsigned)> request,
                 std::chrono::milliseconds interval = std::chrono::milliseconds(0));
    ~AttackClient();  // stops
    AttackClient(const AttackClient&) = delete;
    AttackClient& operator=(const AttackClient&) = delete;

    void Stop();
    // Replies by body (longer ones cut to 24 characters), "(no reply)" for broken connections.
    std::map<std::string, std::uint64_t> Tally();
    std::string TallyText();

    // One request on a fresh connection from `source`: the reply body, or none.
    static std::optional<std::string> Once(std::uint16_t port, const std::string& source,
                                           const std::string& request);
    // Opens `count` connections from `source` that send the start of a request and nothing more
    // (held until the returned sockets close); how many could be opened.
    static std::vector<int> OpenSlow(std::uint16_t port, const std::string& source, unsigned count);

  private:
    void Count(const std::string& body);

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, std::uint64_t> tally_;
    std::vector<std::thread> threads_;
};

}  // namespace Toffola::Bench
