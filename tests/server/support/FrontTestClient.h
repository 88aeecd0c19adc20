#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Toffola::Server::Testing {

// A plain blocking HTTP/1.1 client on a loopback TCP socket, independent of the server's code.
// Every read and write is bounded by `bound` (socket timeouts), so a test never hangs.
class FrontTestClient {
  public:
    struct Reply {
        int status = 0;
        std::map<std::string, std::string> headers;  // lower-case names
        std::string body;
    };

    // `source` set: the connection comes from that loopback address (127.x.y.z), so a test can
    // act as several clients.
    explicit FrontTestClient(std::uint16_t port,
                             std::chrono::milliseconds bound = std::chrono::seconds(5),
                             const std::string& source = {});
    ~FrontTestClient();
    FrontTestClient(const FrontTestClient&) = delete;
    FrontTestClient& operator=(const FrontTestClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    bool Send(std::string_view bytes);
    // The next reply on the connection; none on close, timeout or a reply that does not parse.
    // `toHead`: the reply to a HEAD request, whose length names a body that is not sent.
    std::optional<Reply> ReadReply(bool toHead = false);
    // True when the server closes the connection (end of stream or reset) within the bound,
    // discarding anything it still sends.
    bool WaitForClose();

    // Sends one request (Content-Length set for a body) and reads its reply.
    std::optional<Reply> Request(std::string_view method, std::string_view target,
                                 std::string_view body = {}, std::string_view extraHeaders = {});
    static std::string FormPost(std::string_view target, std::string_view body,
                                std::string_view extraHeaders = {});

  private:
    bool Fill();  // reads more into buffer_; false on close, timeout or error
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace Toffola::Server::Testing
