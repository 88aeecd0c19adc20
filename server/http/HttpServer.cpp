/*
 * Owns the event loop, the listening socket and the worker threads, and turns accepted sockets
 * into sessions that run on strands of their own. Listen opens the socket directly, so it has to
 * finish before Start queues the first accept; after that Accept rearms itself. The acceptor,
 * signal set and timers share one strand, so their handlers need no lock. Shutdown takes the
 * pending work away from the loop, which lets the workers return.
 */
#include "server/http/HttpServer.h"

#include "server/http/FrontState.h"
#include "server/http/HttpSession.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <csignal>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Toffola::Server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Member order matters: io is destroyed before state, because the loop's leftover handlers own
// sessions whose destructors call state.Remove.
struct HttpServer::Impl {
    Impl(const ServerConfig& config, IApplication& app)
        : config(config),
          state(config, app),
          strand(net::make_strand(io)),
          acceptor(strand),
          signals(strand),
          stopTimer(strand),
          retryTimer(strand) {}

    void Accept() {
        acceptor.async_accept(
            net::make_strand(io), [this](boost::system::error_code ec, SessionSocket socket) {
                // The is_open test also ends the chain for an accept that had already completed
                // when Stop closed the acceptor.
                if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
                if (ec) {
                    // Out of descriptors and the like: try again shortly rather than spin.
                    std::cerr << "toffola-server: accept failed: " << ec.message() << std::endl;
                    retryTimer.expires_after(std::chrono::milliseconds(50));
                    retryTimer.async_wait([this](boost::system::error_code waitEc) {
                        if (!waitEc) Accept();
                    });
                    return;
                }
                Adopt(std::move(socket));
                Accept();
            });
    }

    void Adopt(SessionSocket socket) {
        auto begin = [&](auto session) {
            // The state keeps only a weak pointer; a started session lives through the handlers
            // that hold it. A refused one has no entry, so its Remove changes no count.
            if (state.TryAdd(session, session->Peer())) session->Start();
            // else: over a connection cap; the session's destruction closes the socket.
        };
        if (tls)
            begin(std::make_shared<HttpSession<net::ssl::stream<SessionSocket>>>(std::move(socket),
                                                                                 &*tls, state));
        else
            begin(std::make_shared<HttpSession<SessionSocket>>(std::move(socket), nullptr, state));
    }

    // In this order: stop accepting; let the application finish (and answer, through the still
    // open connections) the work it handed to other threads; close the idle connections and the
    // others after their reply. The loop is torn down only after that (~HttpServer).
    void Stop() {
        if (state.stopping.exchange(true)) return;
        net::post(strand, [this] {
            boost::system::error_code ignored;
            // A pending accept, signal wait or retry counts as work and would keep run() from
            // returning.
            acceptor.close(ignored);
            signals.cancel(ignored);
            retryTimer.cancel();
            try {
                // Holds the strand until it returns, so the deadline below starts counting only
                // then. A failure is logged and the remaining steps still run.
                state.app.Drain();
            } catch (const std::exception& e) {
                std::cerr << "toffola-server: stopping the application failed: " << e.what()
                          << std::endl;
            }
            // Requests in progress get their deadline to finish, then the loop is stopped.
            stopTimer.expires_after(std::chrono::milliseconds(config.requestTimeoutMs) +
                                    std::chrono::seconds(1));
            // With requestTimeoutMs at 30000 this fires after 31 seconds and abandons what is
            // still pending. A cancelled wait carries an error and lets the loop run out of work
            // by itself.
            stopTimer.async_wait([this](boost::system::error_code ec) {
                if (!ec) io.stop();
            });
            // Otherwise the last connection's Remove triggers onDrained, whose cancel is posted to
            // this strand and so cannot overtake the wait armed above.
            if (state.StopAll()) stopTimer.cancel();
        });
    }

    const ServerConfig& config;
    FrontState state;
    std::optional<net::ssl::context> tls;  // before io: connections refer to it
    net::io_context io;
    net::strand<net::io_context::executor_type> strand;  // acceptor, signals and timers
    tcp::acceptor acceptor;
    net::signal_set signals;
    net::steady_timer stopTimer;
    net::steady_timer retryTimer;
    tcp::endpoint bound;
    std::vector<std::thread> workers;
};

HttpServer::HttpServer(const ServerConfig& config, IApplication& app)
    : impl_(std::make_unique<Impl>(config, app)) {
    // Runs on whichever thread releases the last session, hence the post to the strand before the
    // timer is touched.
    impl_->state.onDrained = [impl = impl_.get()] {
        if (!impl->io.stopped())  // not while the loop is being torn down
            net::post(impl->strand, [impl] { impl->stopTimer.cancel(); });
    };
}

// The workers must be joined before impl_ goes: destroying a joinable std::thread terminates the
// process.
HttpServer::~HttpServer() {
    Stop();
    Wait();
    // Replies still on their way are let through first; later ones are dropped. Then the
    // connections go with the loop.
    impl_->state.gate->Close();
}

void HttpServer::Listen() {
    Impl& s = *impl_;
    if (s.acceptor.is_open()) return;
    if (!s.config.tlsCert.empty()) {
        s.tls.emplace(net::ssl::context::tls_server);
        s.tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                           net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                           net::ssl::context::no_tlsv1_1);
        try {
            s.tls->use_certificate_chain_file(s.config.tlsCert.string());
            s.tls->use_private_key_file(s.config.tlsKey.string(), net::ssl::context::pem);
        } catch (const std::exception& e) {
            throw std::runtime_error("cannot load the TLS certificate or key: " +
                                     std::string(e.what()));
        }
    }
    boost::system::error_code ec;
    const auto address = net::ip::make_address(s.config.bind, ec);
    if (ec) throw std::runtime_error("bad bind address '" + s.config.bind + "'");
    const tcp::endpoint endpoint(address, s.config.port);
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    // Closing makes is_open false again, so a later Listen can retry instead of returning early.
    if (ec) {
        boost::system::error_code ignored;
        s.acceptor.close(ignored);
        throw std::runtime_error("cannot listen on " + s.config.bind + ":" +
                                 std::to_string(s.config.port) + ": " + ec.message());
    }
    s.bound = s.acceptor.local_endpoint();
}

void HttpServer::Start() {
    Listen();
    Impl& s = *impl_;
    if (!s.workers.empty()) return;
    // Queued before the workers exist, because run() returns at once when the loop has no work.
    net::post(s.strand, [&s] { s.Accept(); });
    for (unsigned i = 0; i < std::max(1u, s.config.threads); ++i)
        s.workers.emplace_back([&s] {
            // An exception from a handler leaves run() on this thread only, and calling it again
            // resumes the loop. A normal return means that the loop is stopped or out of work.
            for (;;) {
                try {
                    s.io.run();
                    return;
                } catch (const std::exception& e) {
                    std::cerr << "toffola-server: worker error: " << e.what() << std::endl;
                }
            }
        });
}

std::string HttpServer::Address() const {
    const auto address = impl_->bound.address();
    // Brackets keep the port apart from an IPv6 address: ::1 with port 8080 reads [::1]:8080.
    return address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
}

std::uint16_t HttpServer::Port() const {
    return impl_->bound.port();
}

std::string HttpServer::ListeningLine() const {
    return "listening on " + Address() + ":" + std::to_string(Port());
}

void HttpServer::StopOnSignals() {
    Impl& s = *impl_;
    net::post(s.strand, [this, &s] {
        // After Stop's cancel, a wait armed here would keep the loop alive. If Stop comes after
        // this check, its posted work runs after this handler and cancels the wait.
        if (s.state.stopping) return;
        s.signals.add(SIGINT);
        s.signals.add(SIGTERM);
        s.signals.async_wait([this](boost::system::error_code ec, int) {
            if (!ec) Stop();
        });
    });
}

void HttpServer::Stop() {
    impl_->Stop();
}

void HttpServer::Wait() {
    // A thread cannot join itself, so a worker that calls this skips its own entry; joinable
    // passes over threads joined by an earlier call.
    for (auto& worker : impl_->workers)
        if (worker.joinable() && worker.get_id() != std::this_thread::get_id()) worker.join();
}

}  // namespace Toffola::Server
