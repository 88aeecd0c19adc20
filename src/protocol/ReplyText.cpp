/*
 * Splits and joins delimited reply text, and escapes free text so that its characters are not
 * taken for delimiters. The splitters and JoinFields do no escaping themselves: a free-text value
 * is escaped before joining and unescaped only after splitting, since unescaping first would bring
 * its bars and line breaks back.
 */
#include "protocol/ReplyText.h"

namespace Toffola::Protocol {

std::vector<std::string> ReplyText::SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        // Without a further bar the count is larger than what remains, and substr cuts it to the
        // rest of the text. The last field is added before the loop ends, so "a|" gives "a" and an
        // empty field.
        fields.emplace_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return fields;
}

std::vector<std::string> ReplyText::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Stopping at the end of the text is what drops the line after a final break: "a\n\nb\n" gives
    // "a", an empty line and "b". An empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string ReplyText::JoinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out.push_back('|');
        out += fields[i];
    }
    return out;
}

std::string ReplyText::EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // The backslash must be escaped too, or a backslash typed before an "n" would come
            // back as a line feed.
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '|':
                out += "\\p";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string ReplyText::UnescapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the last character NUL stands for "nothing follows"; it matches no escape, so a final
        // backslash is copied as it is.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const char plain = next == '\\'  ? '\\'
                           : next == 'n' ? '\n'
                           : next == 'r' ? '\r'
                           : next == 'p' ? '|'
                                         : '\0';
        if (text[i] == '\\' && plain != '\0') {
            out.push_back(plain);
            // Steps over the second character of the pair, so the second half of an escaped
            // backslash cannot begin another escape.
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace Toffola::Protocol
