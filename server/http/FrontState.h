#pragma once

#include "server/http/AnswerGate.h"
#include "server/http/Application.h"
#include "server/http/RateLimiter.h"
#include "server/http/ServerConfig.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Toffola::Server {

// State shared by the server and its connections. Outlives every connection.
struct FrontState {
    // What the server needs of a live connection.
    class Connection {
      public:
        virtual ~Connection() = default;
        // Thread-safe: close now if idle, else after the reply in progress.
        virtual void StopSoon() = 0;
    };

    FrontState(const ServerConfig& config, IApplication& app)
        : config(config), app(app), limiter(config.rateLimit, config.rateBurst) {}

    const ServerConfig& config;
    IApplication& app;
    RateLimiter limiter;
    std::atomic<bool> stopping{false};
    // Every reply from the application passes it (see AnswerGate).
    const std::shared_ptr<AnswerGate> gate = std::make_shared<AnswerGate>();
    // Called (outside the lock) when the last connection ends while stopping.
    std::function<void()> onDrained;

    // Registers a new connection; false when the connection cap is reached or the server stops.
    bool TryAdd(const std::shared_ptr<Connection>& connection) {
        std::lock_guard lock(mutex_);
        if (stopping.load() || connections_.size() >= config.maxConnections) return false;
        connections_.emplace(connection.get(), connection);
        return true;
    }

    void Remove(const Connection* connection) {
        bool drained = false;
        {
            std::lock_guard lock(mutex_);
            drained = connections_.erase(connection) > 0 && connections_.empty() && stopping.load();
        }
        if (drained && onDrained) onDrained();
    }

    // Asks every live connection to stop; true when there were none.
    bool StopAll() {
        std::vector<std::shared_ptr<Connection>> live;
        {
            std::lock_guard lock(mutex_);
            for (auto& [key, weak] : connections_)
                if (auto strong = weak.lock()) live.push_back(std::move(strong));
            if (connections_.empty()) return true;
        }
        for (auto& connection : live)
            connection->StopSoon();
        return false;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<const Connection*, std::weak_ptr<Connection>> connections_;
};

}  // namespace Toffola::Server
