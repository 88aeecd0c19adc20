#pragma once

#include <map>
#include <string>

namespace Toffola::Server {

// One HTTP request as the front hands it to the application. The front has already checked the
// framing, the size limits and the form encoding: a body whose form cannot be decoded never
// reaches the application (it gets HTTP 400).
struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // as sent: path plus "?query"
    std::string path;    // target without the query, %-decoded ("/kt_Login.php")
    std::map<std::string, std::string> query;  // decoded query parameters (last one wins)
    std::string body;         // raw body; carries passwords and tokens: never log it
    std::string contentType;  // Content-Type header value, as sent
    std::string peerAddress;  // client IP as text ("127.0.0.1", "::1")
    std::map<std::string, std::string> headers;  // header names lower-cased; last one wins
    // Fields of an application/x-www-form-urlencoded or multipart/form-data body (last one wins).
    // Values are raw bytes: not checked for UTF-8, that is the application's call.
    std::map<std::string, std::string> form;
};

}  // namespace Toffola::Server
