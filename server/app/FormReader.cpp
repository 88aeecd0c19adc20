/*
 * Turns the raw fields of one request into checked values for the script handlers. The text
 * accessors share CheckedText, which requires the field, caps its size in bytes and validates its
 * UTF-8; LineText and FreeText then add their own character rules. A failed check leaves by a
 * ScriptError, which carries the kind of refusal. The optional accessors return nothing for an
 * absent field but still throw for a present one that is malformed.
 */
#include "server/app/FormReader.h"

#include "protocol/RequestSignature.h"
#include "protocol/kt_DataBaseUtils.h"
#include "server/app/ScriptError.h"

namespace Toffola::Server {

using Kind = ScriptError::Kind;

// Both members are references, so the request must outlive the reader. The method decides once
// which list is read; a field sent in the other list counts as missing.
FormReader::FormReader(const HttpRequest& request)
    : fields_(request.method == "GET" ? request.query : request.form), request_(request) {}

bool FormReader::Has(std::string_view name) const {
    return fields_.Has(name);
}

const std::string_view* FormReader::Find(std::string_view name) const {
    return fields_.Find(name);
}

std::string_view FormReader::CheckedText(std::string_view name, std::size_t maxBytes) const {
    const std::string_view* value = Find(name);
    if (!value) throw ScriptError(Kind::BadRequest, "missing field");
    // The size is compared first, so an oversized value is refused without being scanned.
    if (value->size() > maxBytes || !ValidUtf8(*value))
        throw ScriptError(Kind::BadRequest, "field is not valid text");
    return *value;
}

std::string FormReader::Text(std::string_view name, std::size_t maxBytes) const {
    return std::string(CheckedText(name, maxBytes));
}

std::string FormReader::LineText(std::string_view name, std::size_t maxBytes) const {
    const std::string_view value = CheckedText(name, maxBytes);
    // The unsigned type matters: as a signed char, the bytes from 0x80 up that make up non-ASCII
    // letters would be negative and fall under the 0x20 test.
    for (unsigned char c : value)
        if (c == '|' || c < 0x20 || c == 0x7F)
            throw ScriptError(Kind::BadRequest, "field holds a separator or control character");
    return std::string(value);
}

std::string FormReader::FreeText(std::string_view name, std::size_t maxBytes) const {
    const std::string_view value = CheckedText(name, maxBytes);
    if (value.find('\0') != std::string_view::npos)
        throw ScriptError(Kind::BadRequest, "field holds a NUL character");
    return std::string(value);
}

std::optional<std::string> FormReader::OptionalLineText(std::string_view name,
                                                        std::size_t maxBytes) const {
    if (!Has(name)) return std::nullopt;
    return LineText(name, maxBytes);
}

long long FormReader::Int(std::string_view name) const {
    const std::string_view* value = Find(name);
    if (!value) throw ScriptError(Kind::BadRequest, "missing field");
    const auto number = Protocol::kt_DataBaseUtils::TryParseInt(*value);
    if (!number) throw ScriptError(Kind::BadRequest, "field is not an integer");
    return *number;
}

std::optional<long long> FormReader::OptionalInt(std::string_view name) const {
    if (!Has(name)) return std::nullopt;
    return Int(name);
}

void FormReader::CheckSignature(std::string_view subject, std::string_view secretKey) const {
    const std::string_view* hash = Find("hash");
    if (!hash || !Protocol::RequestSignature::Matches(*hash, subject, secretKey))
        throw ScriptError(Kind::BadSignature, "bad signature");
}

// Decodes one sequence per turn. For E2 82 AC the lead byte gives length 3 and code 0x02; the next
// two bytes make it 0x82 and then 0x20AC, which is at least 0x800 and so accepted. C0 80 decodes
// to 0, below the two-byte minimum 0x80, and is refused.
bool FormReader::ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        unsigned long minimum;
        unsigned long code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, code = c & 0x07;
        } else {
            // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up cannot
            // start a sequence.
            return false;
        }
        // Must come before the loop, which reads up to text[i + length - 1].
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace Toffola::Server
