#include "bench/server/AttackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <sstream>

namespace Toffola::Bench {

namespace {

// A connected socket from `source` to 127.0.0.1:port, or -1.
int Connect(std::uint16_t port, const std::string& source) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::string& data) {
    for (std::size_t sent = 0; sent < data.size();) {
        const auto n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The body of one reply; none when the connection broke. `closed` is set when the server
// said it closes the connection.
std::optional<std::string> ReadReply(int fd, bool& closed) {
    std::string received;
    char chunk[8192];
    for (;;) {
        const std::size_t end = received.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string head = received.substr(0, end);
            for (char& c : head)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t length = 0;
            if (const auto at = head.find("content-length:"); at != std::string::npos) {
                std::size_t start = at + 15;
                while (start < head.size() && head[start] == ' ')
                    ++start;
                std::from_chars(head.data() + start, head.data() + head.size(), length);
            }
            if (received.size() >= end + 4 + length) {
                closed = head.find("connection: close") != std::string::npos;
                return received.substr(end + 4, length);
            }
        }
        const auto n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return std::nullopt;
        received.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

AttackClient::AttackClient(std::uint16_t port, unsigned connections,
                           std::function<std::string(unsigned)> source,
                           std::function<std::string(unsigned)> request,
                           std::chrono::milliseconds interval) {
    for (unsigned i = 0; i < connections; ++i)
        threads_.emplace_back([this, port, interval, from = source(i), req = request(i)] {
            int fd = -1;
            for (auto next = std::chrono::steady_clock::now(); !stop_; next += interval) {
                std::this_thread::sleep_until(next);
                if (fd < 0) fd = Connect(port, from);
                if (fd < 0) {
                    Count("(no connection)");
                    continue;
                }
                bool closed = false;
                const auto body = SendAll(fd, req) ? ReadReply(fd, closed) : std::nullopt;
                Count(body ? *body : "(no reply)");
                if (!body || closed) {
                    ::close(fd);
                    fd = -1;
                }
            }
            if (fd >= 0) ::close(fd);
        });
}

AttackClient::~AttackClient() {
    Stop();
}

void AttackClient::Stop() {
    stop_ = true;
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

void AttackClient::Count(const std::string& body) {
    std::string key = body.size() > 24 ? body.substr(0, 24) + "..." : body;
    for (char& c : key)
        if (c == '\n' || c == '|') c = ' ';
    std::lock_guard lock(mutex_);
    ++tally_[key];
}

std::map<std::string, std::uint64_t> AttackClient::Tally() {
    std::lock_guard lock(mutex_);
    return tally_;
}

std::string AttackClient::TallyText() {
    std::ostringstream out;
    bool first = true;
    for (const auto& [body, count] : Tally()) {
        out << (first ? "" : ", ") << "\"" << body << "\" x" << count;
        first = false;
    }
    return out.str();
}

std::optional<std::string> AttackClient::Once(std::uint16_t port, const std::string& source,
                                              const std::string& request) {
    const int fd = Connect(port, source);
    if (fd < 0) return std::nullopt;
    bool closed = false;
    const auto body = SendAll(fd, request) ? ReadReply(fd, closed) : std::nullopt;
    ::close(fd);
    return body;
}

std::vector<int> AttackClient::OpenSlow(std::uint16_t port, const std::string& source,
                                        unsigned count) {
    std::vector<int> open;
    for (unsigned i = 0; i < count; ++i) {
        const int fd = Connect(port, source);
        if (fd < 0) continue;
        SendAll(fd, "POST /kt_Login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        open.push_back(fd);
    }
    return open;
}

}  // namespace Toffola::Bench
