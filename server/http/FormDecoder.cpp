/*
 * Turns request bodies and query text into name-value fields. ParseBody picks the URL-encoded or
 * the multipart parser from the content type, and both add views to a FieldList and settle it once
 * the whole input has parsed. After a false return the list may hold some fields, unsorted, and
 * must not be searched. The overloads without a list run the same parsers through Copied and
 * return fields that outlast the parse.
 */
#include "server/http/FormDecoder.h"

#include <algorithm>
#include <cctype>

namespace Toffola::Server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

// True when `text` in lower case is `lower`.
bool EqualsLower(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](unsigned char a, char b) {
               return static_cast<char>(std::tolower(a)) == b;
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The value of parameter `name` in a header value like `form-data; name="x"; filename="y"`.
std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name) {
    // Each round starts at the semicolon before a parameter, so the leading "form-data" is
    // skipped. In the example above, the first round starts at offset 9 and the second at 19.
    std::size_t pos = value.find(';');
    while (pos != std::string_view::npos) {
        std::string_view rest = Trim(value.substr(pos + 1));
        const std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string key = Lower(Trim(rest.substr(0, eq)));
        rest = Trim(rest.substr(eq + 1));
        std::string parsed;
        std::size_t used = 0;
        if (!rest.empty() && rest.front() == '"') {
            std::size_t i = 1;
            for (; i < rest.size() && rest[i] != '"'; ++i) {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the value.
                if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
                parsed.push_back(rest[i]);
            }
            if (i >= rest.size()) return std::nullopt;  // unterminated quote
            // Moves past the closing quote, so the search for the next semicolon ignores any
            // inside the quoted text.
            used = i + 1;
        } else {
            // For the last parameter find returns npos, which min turns into the end of the text.
            used = std::min(rest.find(';'), rest.size());
            parsed = std::string(Trim(rest.substr(0, used)));
        }
        if (key == name) return parsed;
        const std::size_t next = rest.find(';', used);
        if (next == std::string_view::npos) return std::nullopt;
        // The index next counts from rest, which has been trimmed and cut; the pointer difference
        // turns it back into an offset in value.
        pos = static_cast<std::size_t>(rest.data() + next - value.data());
    }
    return std::nullopt;
}

}  // namespace

// Writes at most text.size() bytes to out, which the caller must provide, and returns the number
// written. With plusIsSpace, "a%2Bb+c" becomes "a+b c": seven characters in, five out. A percent
// sign without two hex digits after it fails the whole text.
std::optional<std::size_t> FormDecoder::PercentDecodeTo(std::string_view text, bool plusIsSpace,
                                                        char* out) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%41" passes with i = 0 and size 3, while "%4"
            // is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out[length++] = static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out[length++] = c == '+' && plusIsSpace ? ' ' : c;
        }
    }
    return length;
}

std::optional<std::string> FormDecoder::PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out(text.size(), '\0');
    const auto length = PercentDecodeTo(text, plusIsSpace, out.data());
    if (!length) return std::nullopt;
    out.resize(*length);
    return out;
}

bool FormDecoder::ParseUrlEncoded(std::string_view text, FieldList& fields) {
    // Decoded text is never longer than the input: one buffer holds every name and value.
    char* out = text.empty() ? nullptr : fields.Buffer(text.size());
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        // Empty pairs, as in "a=1&&b=2" or after a trailing ampersand, are skipped and are not an
        // error.
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // Without an equals sign eq is npos, so the whole pair is the name and the value is empty.
        // The split comes before decoding, so an encoded "%3D" or "%26" stays part of its name or
        // value.
        const auto name = PercentDecodeTo(pair.substr(0, eq), true, out);
        if (!name) return false;
        const std::string_view decodedName(out, *name);
        // Moving out past the name keeps the value from overwriting it, as decodedName is a view
        // into this same buffer.
        out += *name;
        const auto value = PercentDecodeTo(
            eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true, out);
        if (!value) return false;
        fields.Add(decodedName, {out, *value});
        out += *value;
    }
    fields.Settle();
    return true;
}

bool FormDecoder::ParseMultipart(std::string_view body, std::string_view contentType,
                                 FieldList& fields) {
    const auto boundary = HeaderParameter(contentType, "boundary");
    // The boundary is searched for throughout the body, so an absent, empty or overlong one is
    // refused before any scanning.
    if (!boundary || boundary->empty() || boundary->size() > 200) return false;
    const std::string delimiter = "--" + *boundary;
    // The line break before a delimiter belongs to the delimiter, not to the value, so values end
    // without it.
    const std::string nextDelimiter = "\r\n" + delimiter;

    // Anything before the first delimiter is a preamble and is ignored.
    std::size_t pos;
    // The first delimiter may open the body with no line break before it, so that case is tested
    // separately.
    if (body.substr(0, delimiter.size()) == delimiter)
        pos = delimiter.size();
    else if (const std::size_t first = body.find(nextDelimiter); first != std::string_view::npos)
        pos = first + nextDelimiter.size();
    else
        return false;

    // At the top of each round pos is just past a delimiter. Two dashes there end the form, a line
    // break starts another part, and anything else refuses the body.
    for (;;) {
        const std::string_view after = body.substr(pos);
        if (after.substr(0, 2) == "--") {  // closing delimiter
            fields.Settle();
            return true;
        }
        if (after.substr(0, 2) != "\r\n") return false;
        pos += 2;
        // The blank line ends the part's headers. The search starts after the delimiter's own line
        // break.
        const std::size_t headersEnd = body.find("\r\n\r\n", pos);
        if (headersEnd == std::string_view::npos) return false;
        std::optional<std::string> name;
        for (std::string_view headers = body.substr(pos, headersEnd - pos); !headers.empty();) {
            const std::size_t eol = headers.find("\r\n");
            const std::string_view line = headers.substr(0, eol);
            headers = eol == std::string_view::npos ? std::string_view{} : headers.substr(eol + 2);
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) return false;
            // Header names are compared without regard to case. Other headers of the part are
            // ignored but must still contain a colon.
            if (Lower(Trim(line.substr(0, colon))) == "content-disposition")
                name = HeaderParameter(line.substr(colon + 1), "name");
        }
        if (!name) return false;
        // Skips the four bytes of the blank line. If the next delimiter follows directly, valueEnd
        // equals valueStart and the value is empty.
        const std::size_t valueStart = headersEnd + 4;
        const std::size_t valueEnd = body.find(nextDelimiter, valueStart);
        if (valueEnd == std::string_view::npos) return false;
        // The name is a local string, so the list must keep a copy. The value is a view of the raw
        // bytes in body, which must therefore outlive fields.
        fields.Add(fields.Keep(*name), body.substr(valueStart, valueEnd - valueStart));
        pos = valueEnd + nextDelimiter.size();
    }
}

bool FormDecoder::ParseBody(std::string_view contentType, std::string_view body,
                            FieldList& fields) {
    // Parameters such as a charset are cut off before the comparison. ParseMultipart gets the full
    // header, because it needs the boundary in its original case.
    const std::string_view type = Trim(contentType.substr(0, contentType.find(';')));
    if (type.empty() || EqualsLower(type, "application/x-www-form-urlencoded"))
        return ParseUrlEncoded(body, fields);
    if (EqualsLower(type, "multipart/form-data")) return ParseMultipart(body, contentType, fields);
    // A body of another type is not an error; it just adds no fields.
    return true;
}

namespace {
// A copy of what `parse` decodes into a list, for callers that keep the fields.
template <class Parse>
std::optional<FormDecoder::Fields> Copied(Parse&& parse) {
    // The views in this list may point into its own buffers, which end with this call, so the
    // fields must be taken out before the return.
    FieldList list;
    if (!parse(list)) return std::nullopt;
    FormDecoder::Fields fields;
    for (const auto& [name, value] : list)
        fields.emplace(name, value);
    return fields;
}
}  // namespace

std::optional<FormDecoder::Fields> FormDecoder::ParseUrlEncoded(std::string_view text) {
    // The two-argument call selects the overload that fills a list, so this does not call itself.
    return Copied([&](FieldList& list) { return ParseUrlEncoded(text, list); });
}

std::optional<FormDecoder::Fields> FormDecoder::ParseMultipart(std::string_view body,
                                                               std::string_view contentType) {
    return Copied([&](FieldList& list) { return ParseMultipart(body, contentType, list); });
}

std::optional<FormDecoder::Fields> FormDecoder::ParseBody(std::string_view contentType,
                                                          std::string_view body) {
    return Copied([&](FieldList& list) { return ParseBody(contentType, body, list); });
}

}  // namespace Toffola::Server
