#pragma once

#include <mutex>
#include <ostream>
#include <string_view>

namespace Toffola::Server {

// The application's log: one line per event, written whole under a lock. Callers never pass
// passwords, keys or session tokens.
class AppLog {
  public:
    explicit AppLog(std::ostream& out) : out_(out) {}
    void Write(std::string_view line);

  private:
    std::mutex mutex_;
    std::ostream& out_;
};

}  // namespace Toffola::Server
