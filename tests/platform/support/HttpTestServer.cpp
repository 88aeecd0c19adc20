/*
 * Serves canned HTTP replies to tests over real loopback sockets. One thread waits for connections
 * and hands each to a worker thread, which reads a single request, records it, looks up its route,
 * may wait for a release, then answers and closes. The mutex guards the routes, the recorded
 * requests and the hold state shared by the workers and the test. The condition variable works
 * both ways: workers announce that they are holding, and the test announces the release.
 */
#include "HttpTestServer.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Toffola::Platform::Testing {

namespace {

// A socket bound to 127.0.0.1 on a port the kernel picks.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // With port 0 requested, the real number is known only after bind and is read back in network
    // byte order.
    port = ntohs(addr.sin_port);
    return fd;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a client that has hung up
// into an error return instead of a SIGPIPE that would end the test process; the rest of the reply
// is then dropped.
void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

HttpTestServer::HttpTestServer() {
    listenFd_ = BindLoopback(port_);
    ::listen(listenFd_, 64);
    (void)!::pipe(wakePipe_);
    // Started last, since the loop uses the listening socket and the pipe at once. A client may
    // connect as soon as the constructor returns, because the socket is already listening.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    {
        // Shutdown order matters: held workers are released first, then the accept thread is woken
        // through the pipe and joined. Only after that is workers_ stable enough to walk without
        // the lock, and the descriptors are closed when no thread uses them.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        released_ = true;
    }
    changed_.notify_all();
    (void)!::write(wakePipe_[1], "x", 1);
    acceptThread_.join();
    for (auto& w : workers_)
        w.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void HttpTestServer::Route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpTestServer::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

bool HttpTestServer::WaitUntilHeld(int count, int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so requests held before this call count too. The
    // result is false if the time runs out first.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return held_ >= count; });
}

void HttpTestServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // Stays set for the rest of the server's life, so requests to holding routes that arrive
        // later are answered without waiting.
        released_ = true;
    }
    changed_.notify_all();
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::AcceptLoop() {
    while (true) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listening socket, so shutdown wins over a connection that is still
        // pending.
        if (fds[1].revents) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void HttpTestServer::Serve(int fd) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    while (true) {
        if (headerEnd == std::string::npos) {
            // A recv may end anywhere, even inside the blank line, so the search covers all the
            // data gathered so far.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::string lower = data.substr(0, headerEnd);
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(c));
                size_t at = lower.find("content-length:");
                // 15 is the length of "content-length:", and stoul skips the space after it.
                // Without the header the length stays 0 and the request ends at the blank line.
                if (at != std::string::npos) length = std::stoul(lower.substr(at + 15));
            }
        }
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    Request request;
    const std::string requestLine = data.substr(0, data.find("\r\n"));
    const size_t space1 = requestLine.find(' ');
    const size_t space2 = requestLine.find(' ', space1 + 1);
    request.method = requestLine.substr(0, space1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives the six characters
    // "/a?b=1".
    request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);
    request.headers = data.substr(0, headerEnd);
    request.body = data.substr(headerEnd + 4, length);

    Reply reply{404, "no such page"};
    {
        std::unique_lock lock(mutex_);
        // Recorded before any hold, so a test can inspect a request whose reply is still
        // outstanding.
        requests_.push_back(request);
        // Routes match without the query string, while the recorded path keeps it.
        auto it = routes_.find(request.path.substr(0, request.path.find('?')));
        if (it != routes_.end()) reply = it->second;
        if (reply.hold) {
            ++held_;
            changed_.notify_all();
            // Bounded, so a broken client cannot hang the test run.
            changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
            --held_;
        }
    }
    const std::string body = reply.echo ? request.body : reply.body;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nConnection: close\r\n";
    if (reply.status == 302) head += "Location: /redirected\r\n";
    if (reply.chunked) {
        SendAll(fd, head + "Transfer-Encoding: chunked\r\n\r\n");
        char size[32];
        // Chunk sizes are hexadecimal: a body of 26 bytes is announced as "1a". The whole body
        // goes out as one chunk, followed by the zero chunk that ends it.
        std::snprintf(size, sizeof size, "%zx\r\n", body.size());
        SendAll(fd, size + body + "\r\n0\r\n\r\n");
    } else {
        SendAll(fd, head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

// Bound but never put into listening state. Keeping the descriptor open reserves the port, so
// another server is not handed it during the test.
RefusingPort::RefusingPort() {
    fd_ = BindLoopback(port_);
}
RefusingPort::~RefusingPort() {
    ::close(fd_);
}

}  // namespace Toffola::Platform::Testing
