#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/FieldList.h"

namespace Toffola::Server {

// Decodes request targets and form bodies. Every function fails (none, or false) for input it
// cannot decode (a '%' not followed by two hex digits, a broken multipart frame); the front
// answers such requests with HTTP 400. Decoded values are raw bytes and may be any byte sequence.
// The FieldList forms decode into buffers of the list and leave undecoded values as views of
// the input, which must outlive the list; the Fields forms return copies.
class FormDecoder {
  public:
    using Fields = std::map<std::string, std::string>;

    // %XX escapes; '+' becomes a space only when plusIsSpace (form and query, not the path).
    static std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);
    // The same into `out`, which has room for text.size() bytes; the decoded length.
    static std::optional<std::size_t> PercentDecodeTo(std::string_view text, bool plusIsSpace,
                                                      char* out);

    // "a=1&b=x+y%21": later repeats of a name replace earlier ones; "a" alone is a="".
    static bool ParseUrlEncoded(std::string_view text, FieldList& fields);
    static std::optional<Fields> ParseUrlEncoded(std::string_view text);

    // multipart/form-data with the boundary named in contentType. File parts count as fields.
    static bool ParseMultipart(std::string_view body, std::string_view contentType,
                               FieldList& fields);
    static std::optional<Fields> ParseMultipart(std::string_view body,
                                                std::string_view contentType);

    // The form of a request body by its Content-Type: url-encoded (also when no type is given),
    // multipart, or no fields for any other type.
    static bool ParseBody(std::string_view contentType, std::string_view body, FieldList& fields);
    static std::optional<Fields> ParseBody(std::string_view contentType, std::string_view body);
};

}  // namespace Toffola::Server
