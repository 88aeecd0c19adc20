/*
 * Gathers form fields and joins them into the percent-encoded body that WebRequest::Post sends.
 */
#include "platform/net/WebRequestForm.h"

namespace Toffola::Platform {

void WebRequestForm::AddField(const std::string& name, const std::string& value) {
    fields_.emplace_back(name, value);
}

void WebRequestForm::AddField(const std::string& name, int value) {
    fields_.emplace_back(name, std::to_string(value));
}

std::string WebRequestForm::UrlEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Bytes are read as unsigned, since a negative char would index kHex out of range below; a
    // multi-byte UTF-8 character is escaped byte by byte.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: '+' is 0x2B and becomes %2B.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string WebRequestForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // Even an empty name adds '=', so body is empty only before the first field.
        if (!body.empty()) body += '&';
        body += UrlEncode(name);
        body += '=';
        body += UrlEncode(value);
    }
    return body;
}

}  // namespace Toffola::Platform
