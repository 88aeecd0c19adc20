#pragma once

#include <mutex>
#include <shared_mutex>

namespace Toffola::Server {

// What a reply from another thread passes on its way to a connection. The server closes it
// after its workers ended and before it tears its loop down, waiting for the replies passing
// meanwhile, so a reply never reaches a connection or a loop that is gone. Reply callbacks hold
// it shared, because the application may keep one beyond the server's life.
class AnswerGate {
  public:
    // Runs `pass` unless the gate is closed; false when it is. Thread-safe.
    template <class Pass>
    bool Through(Pass&& pass) {
        std::shared_lock lock(mutex_);
        if (closed_) return false;
        pass();
        return true;
    }

    // Returns once no reply is passing; every later one is dropped.
    void Close() {
        std::unique_lock lock(mutex_);
        closed_ = true;
    }

  private:
    std::shared_mutex mutex_;
    bool closed_ = false;
};

}  // namespace Toffola::Server
