#include "server/auth/LoginThrottle.h"

namespace Toffola::Server {

bool LoginThrottle::AtLimit(std::unordered_map<std::string, Count>& counts, const std::string& key,
                            int limit, long long now) {
    const auto found = counts.find(key);
    if (found == counts.end()) return false;
    if (now - found->second.windowStart >= kWindowSeconds) {
        counts.erase(found);
        return false;
    }
    return found->second.failures >= limit;
}

void LoginThrottle::Add(std::unordered_map<std::string, Count>& counts, const std::string& key,
                        long long now) {
    if (counts.size() >= kMaxKeys) {
        std::erase_if(counts, [&](const auto& item) {
            return now - item.second.windowStart >= kWindowSeconds;
        });
        if (counts.size() >= kMaxKeys) counts.clear();
    }
    auto& count = counts[key];
    if (count.failures == 0 || now - count.windowStart >= kWindowSeconds) count = {0, now};
    ++count.failures;
}

bool LoginThrottle::Blocked(const std::string& name, const std::string& address, long long now) {
    std::lock_guard lock(mutex_);
    return AtLimit(names_, name, kPerName, now) || AtLimit(addresses_, address, kPerAddress, now);
}

bool LoginThrottle::AddressBlocked(const std::string& address, long long now) {
    std::lock_guard lock(mutex_);
    return AtLimit(addresses_, address, kPerAddress, now);
}

void LoginThrottle::Failed(const std::string& name, const std::string& address, long long now) {
    std::lock_guard lock(mutex_);
    Add(names_, name, now);
    Add(addresses_, address, now);
}

void LoginThrottle::Succeeded(const std::string& name) {
    std::lock_guard lock(mutex_);
    names_.erase(name);
}

}  // namespace Toffola::Server
