#pragma once

#include "server/http/FrontState.h"
#include "server/http/SessionArena.h"

#include <boost/asio/basic_stream_socket.hpp>
#include <boost/asio/basic_waitable_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Toffola::Server {

// The socket type of a connection: its handlers run on its own strand of the server's io_context.
using SessionSocket =
    boost::asio::basic_stream_socket<boost::asio::ip::tcp,
                                     boost::asio::strand<boost::asio::io_context::executor_type>>;

// A request as a connection parses it: header fields and body in the connection's arena.
using SessionBody = boost::beast::http::basic_string_body<char, std::char_traits<char>,
                                                          SessionArena::Allocator<char>>;
using SessionRequest =
    boost::beast::http::request<SessionBody,
                                boost::beast::http::basic_fields<SessionArena::Allocator<char>>>;

// One keep-alive connection: waits for a request (idle timeout), reads it within the request
// deadline and the size limits, hands it to the application and writes the reply, then waits
// again. Malformed input gets an error status and a closed connection. Requests that arrive
// whole in one read are parsed at once, without further asynchronous steps, which keeps a
// request to one read and one write. Stream is SessionSocket or an ssl::stream of one; both are
// instantiated in the .cpp.
template <class Stream>
class HttpSession : public FrontState::Connection,
                    public std::enable_shared_from_this<HttpSession<Stream>> {
  public:
    static constexpr bool kTls = !std::is_same_v<Stream, SessionSocket>;

    // `tls` is used only by the TLS instantiation and must then be non-null.
    HttpSession(SessionSocket&& socket, boost::asio::ssl::context* tls, FrontState& state);
    ~HttpSession() override;

    // Call once, after the connection is registered with the state.
    void Start();
    // The client's address ("127.0.0.1"; empty when the socket had none).
    const std::string& Peer() const { return peer_; }
    void StopSoon() override;

  private:
    using Clock = std::chrono::steady_clock;

    static Stream MakeStream(SessionSocket&& socket, boost::asio::ssl::context* tls);
    using Request = SessionRequest;

    SessionSocket& Socket();
    void SetDeadline(std::chrono::milliseconds fromNow);
    void WatchDeadline();
    void ReadMore();
    void OnRead(boost::system::error_code ec, std::size_t bytes);
    void BeginRequest();
    void Parse();
    void Respond(Request& request);
    // The application's reply, from any thread: written on the strand. Called only while the
    // server's loop is alive (through the AnswerGate).
    void Answer(HttpReply reply);
    void Write(int status, std::string_view contentType, std::string_view body, bool close,
               const std::vector<std::pair<std::string, std::string>>& headers = {},
               bool headOnly = false);
    void OnWrite(boost::system::error_code ec, bool close);
    void Next();
    void FailRequest(boost::system::error_code ec);
    // Stops sending, reads and discards what the client still sends (bounded), then closes, so
    // that the client sees the error reply rather than a reset.
    void Drain();
    void DrainStep();
    void Close();

    Stream stream_;
    FrontState& state_;
    std::string peer_;
    // The deadline is checked by a timer ticking at a quarter of the shortest timeout, so that
    // moving the deadline for each request costs nothing.
    boost::asio::basic_waitable_timer<Clock, boost::asio::wait_traits<Clock>,
                                      boost::asio::strand<boost::asio::io_context::executor_type>>
        timer_;
    Clock::time_point deadline_;
    std::chrono::milliseconds tick_;
    boost::beast::flat_buffer buffer_;
    // Holds the current request: destroyed after the parser, emptied as each request begins.
    SessionArena arena_;
    std::optional<boost::beast::http::request_parser<SessionBody, SessionArena::Allocator<char>>>
        parser_;
    std::string out_;
    std::string drainBuffer_;
    std::size_t drained_ = 0;
    // The application holds a request. Its reply callback holds the session weakly: while it
    // waits, the deadline timer keeps the session, which closes when the deadline passes.
    bool awaiting_ = false;
    bool closeAfterReply_ = false;
    bool idle_ = false;
    bool continueSent_ = false;
    bool closed_ = false;
};

}  // namespace Toffola::Server
