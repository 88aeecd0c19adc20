#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/server/support/ChildProcess.h"

namespace Toffola::Server::Testing {

// nginx running deploy/nginx.conf.in in front of toffola-server processes on loopback ports,
// on a free loopback port of its own, with its files in `folder`. Every wait is bounded; nginx
// stops when this is destroyed.
class NginxFront {
  public:
    // The nginx program on this machine, or none.
    static std::optional<std::string> Program();

    NginxFront(const std::filesystem::path& folder, const std::vector<std::uint16_t>& servers,
               unsigned workers = 1);
    ~NginxFront();
    NginxFront(const NginxFront&) = delete;
    NginxFront& operator=(const NginxFront&) = delete;

    // False (with the reason in `Why`) when nginx did not start listening.
    bool Started() const { return port_ != 0; }
    const std::string& Why() const { return why_; }
    std::uint16_t port() const { return port_; }
    std::string Url(const std::string& script) const;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> child_;
    std::uint16_t port_ = 0;
    std::string why_;
};

}  // namespace Toffola::Server::Testing
