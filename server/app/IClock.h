#pragma once

namespace Toffola::Server {

// Wall-clock seconds since the Unix epoch. The server uses the system clock; tests drive a
// virtual one.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual long long Now() const = 0;
};

}  // namespace Toffola::Server
