#pragma once

#include "server/http/AnswerGate.h"
#include "server/http/Application.h"
#include "server/http/RateLimiter.h"
#include "server/http/ServerConfig.h"
#include "server/http/StaticFiles.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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
        : config(config),
          app(app),
          limiter(config.rateLimit, config.rateBurst),
          staticFiles(config.webRoot.empty()
                          ? nullptr
                          : std::make_unique<StaticFiles>(config.webRoot, config.PrivatePaths(),
                                                          config.webSettings)) {}

    const ServerConfig& config;
    IApplication& app;
    RateLimiter limiter;
    // The files of --web-root for GET requests of non-script paths; none without one.
    const std::unique_ptr<const StaticFiles> staticFiles;
    std::atomic<bool> stopping{false};
    // Every reply from the application passes it (see AnswerGate).
    const std::shared_ptr<AnswerGate> gate = std::make_shared<AnswerGate>();
    // Called (outside the lock) when the last connection ends while stopping.
    std::function<void()> onDrained;

    // Registers a new connection from `address`; false when the server stops or the connection
    // cap is reached, in total or for that address (so one address cannot take every
    // connection from the others).
    bool TryAdd(const std::shared_ptr<Connection>& connection, const std::string& address) {
        std::lock_guard lock(mutex_);
        if (stopping.load() || connections_.size() >= config.maxConnections) return false;
        auto& fromAddress = perAddress_[address];
        if (fromAddress >= config.maxConnectionsPerAddress) {
            if (fromAddress == 0) perAddress_.erase(address);
            return false;
        }
        ++fromAddress;
        connections_.emplace(connection.get(), Entry{connection, address});
        return true;
    }

    void Remove(const Connection* connection) {
        bool drained = false;
        {
            std::lock_guard lock(mutex_);
            const auto found = connections_.find(connection);
            if (found == connections_.end()) return;
            const auto count = perAddress_.find(found->second.address);
            if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
            connections_.erase(found);
            drained = connections_.empty() && stopping.load();
        }
        if (drained && onDrained) onDrained();
    }

    // Asks every live connection to stop; true when there were none.
    bool StopAll() {
        std::vector<std::shared_ptr<Connection>> live;
        {
            std::lock_guard lock(mutex_);
            for (auto& [key, entry] : connections_)
                if (auto strong = entry.connection.lock()) live.push_back(std::move(strong));
            if (connections_.empty()) return true;
        }
        for (auto& connection : live)
            connection->StopSoon();
        return false;
    }

  private:
    struct Entry {
        std::weak_ptr<Connection> connection;
        std::string address;
    };
    std::mutex mutex_;
    std::unordered_map<const Connection*, Entry> connections_;
    std::unordered_map<std::string, unsigned> perAddress_;
};

}  // namespace Toffola::Server
