#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Toffola::Server {

// What the application answers. The front adds the framing headers (length, keep-alive).
struct HttpReply {
    static constexpr const char* kDefaultContentType = "text/html; charset=UTF-8";

    int status = 200;
    std::string contentType;  // empty: kDefaultContentType (a default that costs no allocation)
    std::string body;
    // Further headers (name, value), such as the cache headers of a static file; a value with a
    // line break is dropped.
    std::vector<std::pair<std::string, std::string>> headers = {};
};

}  // namespace Toffola::Server
