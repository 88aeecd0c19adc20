#pragma once

#include <optional>
#include <string>

#include "server/http/HttpRequest.h"

namespace Toffola::Server {

// Typed access to the fields of a script request (form body, or query for GET). Every accessor
// that can fail throws ScriptError, so a handler never acts on half-checked input.
class FormReader {
  public:
    explicit FormReader(const HttpRequest& request);

    const HttpRequest& request() const { return request_; }
    bool Has(std::string_view name) const;
    // The raw value, valid while the request is.
    const std::string_view* Find(std::string_view name) const;

    // A present field, any valid UTF-8 text up to `maxBytes`.
    std::string Text(std::string_view name, std::size_t maxBytes = 1024) const;
    // A present field that may go into a reply line: no "|", line breaks or other control
    // characters.
    std::string LineText(std::string_view name, std::size_t maxBytes = 1024) const;
    // A present field of free text a person typed: any valid UTF-8 (line breaks and "|"
    // included) but NUL, which no store keeps.
    std::string FreeText(std::string_view name, std::size_t maxBytes) const;
    std::optional<std::string> OptionalLineText(std::string_view name,
                                                std::size_t maxBytes = 1024) const;
    // A present decimal integer that fits 32 bits.
    long long Int(std::string_view name) const;
    std::optional<long long> OptionalInt(std::string_view name) const;

    // Throws BadSignature unless "hash" signs `subject` with the shared secret.
    void CheckSignature(std::string_view subject, std::string_view secretKey) const;

    // True when every field name and value is valid UTF-8.
    static bool ValidUtf8(std::string_view text);

  private:
    // The checked text of a present field.
    std::string_view CheckedText(std::string_view name, std::size_t maxBytes) const;

    const FieldList& fields_;
    const HttpRequest& request_;
};

}  // namespace Toffola::Server
