#pragma once

#include <string>

namespace Toffola::Server {

// What the application answers. The front adds the framing headers (length, keep-alive).
struct HttpReply {
    int status = 200;
    std::string contentType = "text/html; charset=UTF-8";
    std::string body;
};

}  // namespace Toffola::Server
