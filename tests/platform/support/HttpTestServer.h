#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Toffola::Platform::Testing {

// A small real HTTP/1.1 server on a free loopback port, on its own threads, answering canned
// replies by path. A route may hold its reply until Release(), so a test can pump the client
// while a reply is outstanding. Every received request is recorded.
class HttpTestServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hold = false;     // wait for Release() before answering
        bool echo = false;     // answer with the request body
        bool chunked = false;  // send the body without a length
    };
    struct Request {
        std::string method;
        std::string path;
        std::string headers;
        std::string body;
    };

    HttpTestServer();
    ~HttpTestServer();

    void Route(const std::string& path, Reply reply);
    int port() const { return port_; }
    std::string Url(const std::string& path) const;

    // Number of requests now held back.
    int held() const;
    // Waits (bounded, on a condition, never a sleep) until `count` requests are held back.
    bool WaitUntilHeld(int count, int timeoutMs = 10000);
    // Lets every held reply go.
    void Release();
    std::vector<Request> requests() const;

  private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Reply> routes_;
    std::vector<Request> requests_;
    std::vector<std::thread> workers_;
    int held_ = 0;
    bool released_ = false;
    bool stopping_ = false;
};

// A loopback port on which nothing listens: a connection to it is refused.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace Toffola::Platform::Testing
