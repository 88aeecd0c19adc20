// Heap allocations and time per request of the two most frequent requests, a record save and a
// refresh sign-in, through the whole server in this process: the HTTP front on a loopback port,
// the scripts, SQLite in a temporary folder. The client is a plain socket with the request
// prepared beforehand and a fixed reply buffer, so it allocates nothing: every counted
// allocation (operator new on any thread, replaced below) is the server's.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "protocol/RequestSignature.h"
#include "tests/server/support/AppTestBed.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

// Out of line: the compiler must not pair this malloc with the library's operator delete.
[[gnu::noinline]] void* Counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The server's code allocates with the plain forms (the library's nothrow forms call them);
// the library's operator delete frees with std::free, as memory from std::malloc needs.
void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}

namespace {

using Toffola::Server::Testing::AppTestBed;
using Toffola::Server::Testing::Backend;

// One keep-alive connection; Exchange sends a prepared request and reads its whole reply.
class RawClient {
  public:
    explicit RawClient(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~RawClient() { Close(); }
    // The reply's body, valid until the next call; empty on a broken connection.
    std::string_view Exchange(std::string_view request) {
        if (fd_ < 0 || ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
                           static_cast<ssize_t>(request.size()))
            return {};
        std::size_t have = 0;
        for (;;) {
            const ssize_t got = ::recv(fd_, buffer_ + have, sizeof buffer_ - have, 0);
            if (got <= 0) return {};
            have += static_cast<std::size_t>(got);
            const std::string_view text(buffer_, have);
            const auto end = text.find("\r\n\r\n");
            if (end == std::string_view::npos) continue;
            const auto length = text.find("Content-Length: ");
            if (length == std::string_view::npos || length > end) return {};
            const std::size_t size = std::strtoul(buffer_ + length + 16, nullptr, 10);
            if (have >= end + 4 + size) return text.substr(end + 4, size);
        }
    }

  private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
    char buffer_[16 * 1024];
};

std::string FormPost(std::string_view script, const std::string& body) {
    return "POST /" + std::string(script) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The request `make` builds for a signed-in player, sent again and again on one connection.
template <class Make>
void Run(benchmark::State& state, Make make, std::string_view expect) {
    AppTestBed bed(Backend::Sqlite);
    const auto player = bed.Player("bencher");
    const std::string request = make(bed, player);
    RawClient client(bed.port());
    if (client.Exchange(request).find(expect) == std::string_view::npos) {
        state.SkipWithError("the request is not answered as it should be");
        return;
    }
    const std::uint64_t before = allocations.load();
    std::uint64_t requests = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.Exchange(request));
        ++requests;
    }
    state.counters["allocations_per_request"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(requests);
}

void BM_RecordSave(benchmark::State& state) {
    Run(
        state,
        [](AppTestBed& bed, const Toffola::Protocol::UserRecordLine& who) {
            return FormPost(
                "kt_DataBase.php",
                "kills=1234&deaths=7&score=12&Life=5&CheckMessage=0&name=" + who.loginName +
                    "&typ=1&hash=" + bed.Sig(who.loginName) + "&session=" + Escaped(who.session));
        },
        "success");
}
BENCHMARK(BM_RecordSave)->UseRealTime();

void BM_RefreshSignIn(benchmark::State& state) {
    Run(
        state,
        [](AppTestBed&, const Toffola::Protocol::UserRecordLine& who) {
            return FormPost("kt_Login.php", "name=" + who.loginName + "&password=secret-pw1");
        },
        "success");
}
BENCHMARK(BM_RefreshSignIn)->UseRealTime();

}  // namespace
