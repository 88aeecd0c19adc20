#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace Toffola::Server {

// Counts failed sign-ins per login name and per client address within a window; while either
// count is at its limit, further attempts are refused without checking the password.
// Thread-safe; memory is bounded.
class LoginThrottle {
  public:
    static constexpr long long kWindowSeconds = 15 * 60;
    static constexpr int kPerName = 10;
    static constexpr int kPerAddress = 50;

    bool Blocked(const std::string& name, const std::string& address, long long now);
    bool AddressBlocked(const std::string& address, long long now);
    void Failed(const std::string& name, const std::string& address, long long now);
    void Succeeded(const std::string& name);

  private:
    struct Count {
        int failures = 0;
        long long windowStart = 0;
    };
    static bool AtLimit(std::unordered_map<std::string, Count>& counts, const std::string& key,
                        int limit, long long now);
    static void Add(std::unordered_map<std::string, Count>& counts, const std::string& key,
                    long long now);

    static constexpr std::size_t kMaxKeys = 65536;
    std::mutex mutex_;
    std::unordered_map<std::string, Count> names_;
    std::unordered_map<std::string, Count> addresses_;
};

}  // namespace Toffola::Server
