#pragma once

#include <memory_resource>
#include <string_view>

#include "server/http/FieldList.h"

namespace Toffola::Server {

// One HTTP request as the front hands it to the application. The front has already checked the
// framing, the size limits and the form encoding: a body whose form cannot be decoded never
// reaches the application (it gets HTTP 400). Every text is a view of the front's buffers for
// this request, valid only while the application's call runs: whatever outlives it is copied.
struct HttpRequest {
    HttpRequest() = default;
    // Fields kept in `memory` (the connection's arena).
    explicit HttpRequest(std::pmr::memory_resource* memory)
        : query(memory), headers(memory), form(memory) {}

    std::string_view method;       // "GET", "POST", ...
    std::string_view target;       // as sent: path plus "?query"
    std::string_view path;         // target without the query, %-decoded ("/kt_Login.php")
    FieldList query;               // decoded query parameters (last one wins)
    std::string_view body;         // raw body; carries passwords and tokens: never log it
    std::string_view contentType;  // Content-Type header value, as sent
    std::string_view peerAddress;  // client IP as text ("127.0.0.1", "::1")
    FieldList headers;             // header names lower-cased; last one wins
    // Fields of an application/x-www-form-urlencoded or multipart/form-data body (last one wins).
    // Values are raw bytes: not checked for UTF-8, that is the application's call.
    FieldList form;
};

}  // namespace Toffola::Server
