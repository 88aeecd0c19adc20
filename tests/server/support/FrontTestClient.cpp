/*
 * Opens one TCP connection to a loopback port, sends raw bytes or built requests over it and
 * parses the replies. Request builds the text, passes it to Send and then calls ReadReply, which
 * pulls bytes through Fill into buffer_ until a whole reply is there. Bytes beyond that reply stay
 * in buffer_ for the next call, so replies must be read in the order of their requests. A failed
 * setup leaves fd_ at -1, which Send and Fill report as failure.
 */
#include "tests/server/support/FrontTestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

namespace Toffola::Server::Testing {

FrontTestClient::FrontTestClient(std::uint16_t port, std::chrono::milliseconds bound,
                                 const std::string& source) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    // Splits the bound into whole seconds and microseconds: 1500 ms becomes tv_sec 1 and tv_usec
    // 500000.
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(bound.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((bound.count() % 1000) * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!source.empty()) {
        // The port stays zero, so the system picks a free one and only the source address is
        // fixed. The bind must come before connect, which would otherwise choose the address
        // itself.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FrontTestClient::~FrontTestClient() {
    if (fd_ >= 0) ::close(fd_);
}

// send may take only part of the bytes, so the loop drops what was sent and goes on with the rest.
// MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE would
// end the test program.
bool FrontTestClient::Send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return fd_ >= 0;
}

bool FrontTestClient::Fill() {
    if (fd_ < 0) return false;
    char chunk[16 * 1024];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::optional<FrontTestClient::Reply> FrontTestClient::ReadReply(bool toHead) {
    std::size_t headerEnd;
    while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
        if (!Fill()) return std::nullopt;
    Reply reply;
    const std::string head = buffer_.substr(0, headerEnd);
    const std::size_t firstSpace = head.find(' ');
    if (head.rfind("HTTP/1.", 0) != 0 || firstSpace == std::string::npos) return std::nullopt;
    std::from_chars(head.data() + firstSpace + 1, head.data() + head.size(), reply.status);
    // pos stands on the line break before each header, so the status line is skipped and the last
    // header is the one with no further break. "Content-Length: 12" is stored as "content-length"
    // with the value "12"; a repeated name keeps its last value.
    for (std::size_t pos = head.find("\r\n"); pos != std::string::npos;) {
        const std::size_t next = head.find("\r\n", pos + 2);
        const std::string line =
            head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
        pos = next;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
        reply.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
    // The body is measured by Content-Length alone: without that header, or for a HEAD reply, the
    // length stays 0 and the body is empty.
    std::size_t length = 0;
    if (auto it = reply.headers.find("content-length"); it != reply.headers.end() && !toHead)
        std::from_chars(it->second.data(), it->second.data() + it->second.size(), length);
    const std::size_t bodyStart = headerEnd + 4;
    while (buffer_.size() < bodyStart + length)
        if (!Fill()) return std::nullopt;
    reply.body = buffer_.substr(bodyStart, length);
    // Removes just this reply. If 150 bytes are buffered and the head with its blank line takes
    // 100 and the body 20, the remaining 30 begin the next reply.
    buffer_.erase(0, bodyStart + length);
    return reply;
}

bool FrontTestClient::WaitForClose() {
    buffer_.clear();
    for (;;) {
        char chunk[16 * 1024];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got == 0) return true;
        // A reset counts as closed, while a receive timeout sets another errno and gives false.
        if (got < 0) return errno == ECONNRESET;
    }
}

std::string FrontTestClient::FormPost(std::string_view target, std::string_view body,
                                      std::string_view extraHeaders) {
    std::string request = "POST " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          "Content-Type: application/x-www-form-urlencoded\r\n" +
                          "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                          std::string(extraHeaders) + "\r\n";
    request += body;
    return request;
}

std::optional<FrontTestClient::Reply> FrontTestClient::Request(std::string_view method,
                                                               std::string_view target,
                                                               std::string_view body,
                                                               std::string_view extraHeaders) {
    std::string request = std::string(method) + " " + std::string(target) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(extraHeaders);
    // A POST with an empty body still states a length of 0, so the server knows that no body
    // follows.
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n";
    request += body;
    if (!Send(request)) return std::nullopt;
    return ReadReply(method == "HEAD");
}

}  // namespace Toffola::Server::Testing
