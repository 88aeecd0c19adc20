#include "server/http/HttpSession.h"

#include "server/http/FormDecoder.h"
#include "server/http/StaticFiles.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/status.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>

namespace Toffola::Server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

constexpr std::size_t kDrainLimit = 1 << 20;
constexpr std::chrono::milliseconds kDrainTime{1000};
constexpr std::size_t kReadChunk = 8192;

// A header value the application chose must not break the reply's framing.
std::string_view SafeHeaderValue(std::string_view value, const char* fallback) {
    return value.find_first_of("\r\n") == std::string_view::npos ? value : fallback;
}

std::string PeerAddress(const SessionSocket& socket) {
    beast::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    if (ec) return {};
    auto address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

// The client's address: the peer's, or the X-Real-IP header of a trusted front (as an address
// prints, so that one client counts as one); none when a trusted front's header is not an
// address. Without the header the request is the front host's own (a local tool's).
std::optional<std::string> ClientAddress(const SessionRequest& in, const std::string& peer,
                                         const ServerConfig& config) {
    const auto& trusted = config.trustedProxies;
    if (std::find(trusted.begin(), trusted.end(), peer) == trusted.end()) return peer;
    const auto header = in.find("X-Real-IP");
    if (header == in.end()) return peer;
    return ServerConfig::CanonicalAddress(std::string(header->value()));
}

// A script path: "/" then letters, digits, '_' or '-', then ".php".
bool IsScriptPath(std::string_view path) {
    constexpr std::string_view suffix = ".php";
    if (path.size() <= 1 + suffix.size() || path.front() != '/' || !path.ends_with(suffix))
        return false;
    const std::string_view name = path.substr(1, path.size() - 1 - suffix.size());
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::string_view View(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

// The header fields with their names lower-cased (a name with capitals is copied into the
// list's buffer); the last one of a name wins.
void ReadHeaders(const SessionRequest& in, FieldList& headers) {
    for (const auto& field : in) {
        std::string_view name = View(field.name_string());
        if (std::any_of(name.begin(), name.end(),
                        [](unsigned char c) { return std::isupper(c); })) {
            char* lower = headers.Buffer(name.size());
            std::transform(name.begin(), name.end(), lower,
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            name = {lower, name.size()};
        }
        headers.Add(name, View(field.value()));
    }
    headers.Settle();
}

std::map<std::string, std::string> LowerCaseHeaders(const SessionRequest& in) {
    HttpRequest views;
    ReadHeaders(in, views.headers);
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : views.headers)
        headers.emplace(name, value);
    return headers;
}

// Why a request does not reach the application, when it does not.
struct Refusal {
    int status = 0;  // 0: the request is for the application
    const char* why = "";
};

// Fills `req` with views of `in`, whose bytes stay where they are (in the connection's arena,
// as does the decoded path); `peer` must outlive `req`.
Refusal Translate(const SessionRequest& in, const std::string& peer,
                  std::pmr::memory_resource& arena, HttpRequest& req) {
    req.method = View(in.method_string());
    req.target = View(in.target());
    const std::size_t question = req.target.find('?');
    const std::string_view rawPath = req.target.substr(0, question);
    char* decoded = static_cast<char*>(arena.allocate(rawPath.size(), 1));
    const auto length = FormDecoder::PercentDecodeTo(rawPath, false, decoded);
    if (!length || *length == 0 || decoded[0] != '/') return {400, "Bad request target"};
    req.path = {decoded, *length};
    if (question != std::string_view::npos &&
        !FormDecoder::ParseUrlEncoded(req.target.substr(question + 1), req.query))
        return {400, "Bad query string"};
    ReadHeaders(in, req.headers);
    req.contentType = View(in[http::field::content_type]);
    req.body = in.body();
    req.peerAddress = peer;

    if (in.method() != http::verb::get && in.method() != http::verb::post)
        return {405, "Method Not Allowed"};
    if (!IsScriptPath(req.path)) return {404, "Not Found"};
    if ((in.method() == http::verb::post || !req.body.empty()) &&
        !FormDecoder::ParseBody(req.contentType, req.body, req.form))
        return {400, "Bad form body"};
    return {};
}

}  // namespace

template <class Stream>
Stream HttpSession<Stream>::MakeStream(SessionSocket&& socket, net::ssl::context* tls) {
    if constexpr (kTls)
        return Stream(std::move(socket), *tls);
    else
        return Stream(std::move(socket));
}

template <class Stream>
HttpSession<Stream>::HttpSession(SessionSocket&& socket, net::ssl::context* tls, FrontState& state)
    : stream_(MakeStream(std::move(socket), tls)),
      state_(state),
      peer_(PeerAddress(Socket())),
      timer_(stream_.get_executor()) {}

template <class Stream>
HttpSession<Stream>::~HttpSession() {
    state_.Remove(this);
}

template <class Stream>
SessionSocket& HttpSession<Stream>::Socket() {
    if constexpr (kTls)
        return stream_.next_layer();
    else
        return stream_;
}

template <class Stream>
void HttpSession<Stream>::Start() {
    net::dispatch(stream_.get_executor(), [self = this->shared_from_this()] {
        boost::system::error_code ignored;
        self->Socket().set_option(tcp::no_delay(true), ignored);
        const auto& config = self->state_.config;
        self->tick_ = std::max(
            std::chrono::milliseconds(1),
            std::chrono::milliseconds(std::min(config.requestTimeoutMs, config.idleTimeoutMs) / 4));
        // The first request's deadline runs from the accept.
        self->SetDeadline(std::chrono::milliseconds(config.requestTimeoutMs));
        self->WatchDeadline();
        if constexpr (kTls) {
            self->stream_.async_handshake(net::ssl::stream_base::server,
                                          [self](boost::system::error_code ec) {
                                              if (ec) return self->Close();
                                              self->ReadMore();
                                          });
        } else {
            self->ReadMore();
        }
    });
}

template <class Stream>
void HttpSession<Stream>::StopSoon() {
    net::post(stream_.get_executor(), [self = this->shared_from_this()] {
        if (self->idle_) self->Close();
    });
}

template <class Stream>
void HttpSession<Stream>::SetDeadline(std::chrono::milliseconds fromNow) {
    deadline_ = Clock::now() + fromNow;
}

template <class Stream>
void HttpSession<Stream>::WatchDeadline() {
    timer_.expires_after(tick_);
    timer_.async_wait([self = this->shared_from_this()](boost::system::error_code ec) {
        if (ec || self->closed_) return;
        if (Clock::now() >= self->deadline_)
            return self->Close();  // the pending read or write ends with an error
        self->WatchDeadline();
    });
}

template <class Stream>
void HttpSession<Stream>::ReadMore() {
    if (closed_) return;
    idle_ = !parser_;
    if (idle_ && state_.stopping) return Close();
    stream_.async_read_some(
        buffer_.prepare(kReadChunk),
        [self = this->shared_from_this()](boost::system::error_code ec, std::size_t bytes) {
            self->OnRead(ec, bytes);
        });
}

template <class Stream>
void HttpSession<Stream>::OnRead(boost::system::error_code ec, std::size_t bytes) {
    idle_ = false;
    if (ec) return Close();  // closed by the client (also mid-request), a deadline or a stop
    buffer_.commit(bytes);
    if (!parser_) BeginRequest();
    Parse();
}

template <class Stream>
void HttpSession<Stream>::BeginRequest() {
    SetDeadline(std::chrono::milliseconds(state_.config.requestTimeoutMs));
    // Nothing of the previous request is alive now: its parser, message and views are gone.
    parser_.reset();
    arena_.Reset();
    const SessionArena::Allocator<char> memory(arena_);
    parser_.emplace(std::piecewise_construct, std::make_tuple(memory), std::make_tuple(memory));
    parser_->eager(true);
    parser_->header_limit(static_cast<std::uint32_t>(
        std::min<std::size_t>(state_.config.maxHeaderBytes, UINT32_MAX)));
    parser_->body_limit(state_.config.maxBodyBytes);
    continueSent_ = false;
}

template <class Stream>
void HttpSession<Stream>::Parse() {
    while (buffer_.size() > 0 && !parser_->is_done()) {
        boost::system::error_code ec;
        const std::size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        if (ec == http::error::need_more) break;
        if (ec) return FailRequest(ec);
        if (used == 0) break;
    }
    if (parser_->is_done()) {
        Request request = parser_->release();
        parser_.reset();
        return Respond(request);
    }
    if (parser_->is_header_done() && !continueSent_ &&
        beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
        // Clients such as libcurl wait for this before they send a larger body.
        continueSent_ = true;
        out_ = "HTTP/1.1 100 Continue\r\n\r\n";
        return net::async_write(
            stream_, net::buffer(out_),
            [self = this->shared_from_this()](boost::system::error_code ec, std::size_t) {
                if (ec) return self->Close();
                self->ReadMore();
            });
    }
    ReadMore();
}

template <class Stream>
void HttpSession<Stream>::Respond(Request& request) {
    const bool close = !request.keep_alive() || state_.stopping;
    // No reply to a HEAD request carries a body, whatever it answers.
    const bool head = request.method() == http::verb::head;
    const auto client = ClientAddress(request, peer_, state_.config);
    if (!client) return Write(400, "text/plain", "Bad X-Real-IP from the front", close, {}, head);
    if (!state_.limiter.Allow(*client, Clock::now()))
        return Write(429, "text/plain", "Too Many Requests", close, {}, head);
    if (state_.staticFiles && (request.method() == http::verb::get || head)) {
        // Every path that is not a script's is the web root's: the API's routes always win.
        const std::string_view target(request.target().data(), request.target().size());
        const std::string_view rawPath = target.substr(0, target.find('?'));
        const auto decoded = FormDecoder::PercentDecode(rawPath, false);
        if (decoded && !IsScriptPath(*decoded)) {
            const HttpReply reply = state_.staticFiles->Serve(rawPath, LowerCaseHeaders(request));
            return Write(reply.status, reply.contentType, reply.body, close, reply.headers, head);
        }
    }
    HttpRequest translated(arena_.Memory());
    if (const Refusal refused = Translate(request, *client, *arena_.Memory(), translated);
        refused.status != 0)
        return Write(refused.status, "text/plain", refused.why, close || refused.status == 400, {},
                     head);
    closeAfterReply_ = close;
    awaiting_ = true;
    try {
        state_.app.HandleAsync(
            translated, [gate = state_.gate, session = this->weak_from_this()](HttpReply reply) {
                gate->Through([&] {
                    if (auto self = session.lock()) self->Answer(std::move(reply));
                });
            });
    } catch (const std::exception& e) {
        // The path only: bodies carry passwords and tokens.
        std::cerr << "toffola-server: handler for " << translated.path << " failed: " << e.what()
                  << std::endl;
        Answer({500, "text/plain", "Internal Server Error"});
    } catch (...) {
        std::cerr << "toffola-server: handler for " << translated.path << " failed" << std::endl;
        Answer({500, "text/plain", "Internal Server Error"});
    }
}

template <class Stream>
void HttpSession<Stream>::Answer(HttpReply reply) {
    // Inline when the application answered within Respond (already on the strand), else queued
    // onto the strand from the thread that finished the work: nothing else here touches the
    // session's state.
    net::dispatch(stream_.get_executor(),
                  [self = this->shared_from_this(), reply = std::move(reply)]() mutable {
                      if (!self->awaiting_) return;  // a second answer to one request is dropped
                      self->awaiting_ = false;
                      self->Write(reply.status, reply.contentType, reply.body,
                                  self->closeAfterReply_, reply.headers);
                  });
}

template <class Stream>
void HttpSession<Stream>::Write(int status, std::string_view contentType, std::string_view body,
                                bool close,
                                const std::vector<std::pair<std::string, std::string>>& headers,
                                bool headOnly) {
    const auto code =
        status >= 200 && status <= 599 &&
                http::int_to_status(static_cast<unsigned>(status)) != http::status::unknown
            ? status
            : 500;
    const auto reason = http::obsolete_reason(static_cast<http::status>(code));
    // The reply gets its own deadline: a slow handler must not cost the client its answer.
    SetDeadline(std::chrono::milliseconds(state_.config.requestTimeoutMs));
    out_.clear();
    out_.reserve(128 + body.size());
    out_.append("HTTP/1.1 ")
        .append(std::to_string(code))
        .append(" ")
        .append(reason.data(), reason.size());
    out_.append("\r\nContent-Type: ")
        .append(contentType.empty() ? HttpReply::kDefaultContentType
                                    : SafeHeaderValue(contentType, "text/plain"));
    for (const auto& [name, value] : headers)
        if (name.find_first_of("\r\n:") == std::string::npos &&
            value.find_first_of("\r\n") == std::string::npos)
            out_.append("\r\n").append(name).append(": ").append(value);
    // A 304 has no body; its length would be the full representation's, so none is sent.
    if (code != 304) out_.append("\r\nContent-Length: ").append(std::to_string(body.size()));
    out_.append(close ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n");
    // A HEAD reply keeps the GET reply's length but sends no body.
    if (!headOnly) out_.append(body);
    net::async_write(stream_, net::buffer(out_),
                     [self = this->shared_from_this(), close](
                         boost::system::error_code ec, std::size_t) { self->OnWrite(ec, close); });
}

template <class Stream>
void HttpSession<Stream>::OnWrite(boost::system::error_code ec, bool close) {
    if (ec) return Close();
    if (close) return Drain();
    Next();
}

template <class Stream>
void HttpSession<Stream>::Next() {
    if (buffer_.size() > 0) {  // a pipelined request is already here
        BeginRequest();
        return Parse();
    }
    SetDeadline(std::chrono::milliseconds(state_.config.idleTimeoutMs));
    ReadMore();
}

template <class Stream>
void HttpSession<Stream>::FailRequest(boost::system::error_code ec) {
    if (ec == http::error::header_limit)
        return Write(431, "text/plain", "Request Header Fields Too Large", true);
    if (ec == http::error::body_limit) return Write(413, "text/plain", "Payload Too Large", true);
    Write(400, "text/plain", "Bad Request", true);
}

template <class Stream>
void HttpSession<Stream>::Drain() {
    if constexpr (kTls) {
        Close();
    } else {
        boost::system::error_code ignored;
        stream_.shutdown(tcp::socket::shutdown_send, ignored);
        SetDeadline(
            std::min(kDrainTime, std::chrono::milliseconds(state_.config.requestTimeoutMs)));
        drainBuffer_.resize(16 * 1024);
        DrainStep();
    }
}

template <class Stream>
void HttpSession<Stream>::DrainStep() {
    stream_.async_read_some(
        net::buffer(drainBuffer_),
        [self = this->shared_from_this()](boost::system::error_code ec, std::size_t bytes) {
            self->drained_ += bytes;
            if (ec || self->drained_ > kDrainLimit) return self->Close();
            self->DrainStep();
        });
}

template <class Stream>
void HttpSession<Stream>::Close() {
    if (closed_) return;
    closed_ = true;
    timer_.cancel();
    boost::system::error_code ignored;
    Socket().shutdown(tcp::socket::shutdown_both, ignored);
    Socket().close(ignored);
}

template class HttpSession<SessionSocket>;
template class HttpSession<net::ssl::stream<SessionSocket>>;

}  // namespace Toffola::Server
