#pragma once

#include "server/http/Application.h"
#include "server/http/ServerConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Toffola::Server {

// The HTTP front of toffola-server: one io_context served by config.threads worker threads,
// keep-alive connections with the limits of the config, every well-formed request for a script
// path ("/name.php") handed to the application. The config and the application must outlive
// the server.
class HttpServer {
  public:
    HttpServer(const ServerConfig& config, IApplication& app);
    ~HttpServer();  // stops and waits
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens without serving yet, so that the caller can learn the real port first.
    // Throws std::runtime_error when the address cannot be bound or the TLS files cannot be
    // loaded. Start calls it when it has not been called.
    void Listen();
    // Starts accepting and the workers; returns at once.
    void Start();

    // The bound address and port (the real port when the config asked for 0).
    std::string Address() const;
    std::uint16_t Port() const;
    // "listening on ADDR:PORT", the line toffola-server prints once it accepts connections.
    std::string ListeningLine() const;

    // Stops on SIGINT or SIGTERM. Call after Start.
    void StopOnSignals();
    // Stops accepting, has the application finish the work it handed off (IApplication::Drain),
    // closes idle connections and lets requests in progress finish (bounded by the request
    // deadline). Thread-safe; later calls do nothing.
    void Stop();
    // Returns when every worker has ended (after Stop or a signal).
    void Wait();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Toffola::Server
