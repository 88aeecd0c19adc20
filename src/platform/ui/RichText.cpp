/*
 * Turns label markup into styled runs, or into bare text, with one scanner that both share. Walk
 * goes through the string once, keeps the current bold, colour and size, and hands out the pending
 * text when it meets a recognised tag or the end. Tags it cannot use stay in the text, because the
 * start of the pending stretch moves only past handled ones. Parse joins the pieces into runs, and
 * Strip simply concatenates them.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Toffola::Platform {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names are lower case because ParseColor lowers its input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"aqua", Color::FromBytes(0, 255, 255)},        {"black", Color::black()},
    {"blue", Color::FromBytes(0, 0, 255)},          {"brown", Color::FromBytes(165, 42, 42)},
    {"cyan", Color::FromBytes(0, 255, 255)},        {"darkblue", Color::FromBytes(0, 0, 160)},
    {"fuchsia", Color::FromBytes(255, 0, 255)},     {"green", Color::FromBytes(0, 128, 0)},
    {"grey", Color::FromBytes(128, 128, 128)},      {"gray", Color::FromBytes(128, 128, 128)},
    {"lightblue", Color::FromBytes(173, 216, 230)}, {"lime", Color::FromBytes(0, 255, 0)},
    {"magenta", Color::FromBytes(255, 0, 255)},     {"maroon", Color::FromBytes(128, 0, 0)},
    {"navy", Color::FromBytes(0, 0, 128)},          {"olive", Color::FromBytes(128, 128, 0)},
    {"orange", Color::FromBytes(255, 165, 0)},      {"purple", Color::FromBytes(128, 0, 128)},
    {"red", Color::FromBytes(255, 0, 0)},           {"silver", Color::FromBytes(192, 192, 192)},
    {"teal", Color::FromBytes(0, 128, 128)},        {"white", Color::white()},
    {"yellow", Color::FromBytes(255, 255, 0)},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Needs two characters, since a lone quote is its own front and back and would make the length
// underflow. Unmatched quotes are left in place.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

// A percentage is taken of the size in force at the tag, not of the base size: "150%" at 32 gives
// 48. The whole value must be a number from 1 to 1000, and a tiny percentage still gives at least
// 1.
std::optional<int> ParseSize(std::string_view v, int current) {
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > 1000) return std::nullopt;
    return percent ? std::max(1, current * n / 100) : n;
}

enum class TagKind { Bold, Color, Size };

// The style in force before a tag opened, so closing that tag can put it back.
struct Style {
    TagKind kind;
    bool bold;
    Color color;
    int size;
};

// Walks the markup and calls `emit(text, bold, color, size)` for every piece of plain text.
template <typename Emit>
void Walk(std::string_view markup, Color baseColor, int baseSize, Emit emit) {
    std::vector<Style> stack;
    bool bold = false;
    Color color = baseColor;
    int size = baseSize;
    std::size_t i = 0, textStart = 0;
    // Emits the pending text in the current style, so it must run before a tag changes that style.
    auto flush = [&](std::size_t end) {
        if (end > textStart) emit(markup.substr(textStart, end - textStart), bold, color, size);
    };
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = markup.find('>', i);
        // No '>' follows, so the rest is plain text, emitted by the last flush.
        if (close == std::string_view::npos) break;
        std::string_view body = markup.substr(i + 1, close - i - 1);
        bool closing = !body.empty() && body.front() == '/';
        if (closing) body.remove_prefix(1);
        std::size_t eq = body.find('=');
        std::string name = Lower(body.substr(0, eq));
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
        std::optional<TagKind> kind;
        if (name == "b") kind = TagKind::Bold;
        if (name == "color") kind = TagKind::Color;
        if (name == "size") kind = TagKind::Size;
        bool handled = false;
        if (kind && closing && eq == std::string_view::npos) {
            // Finds the innermost open tag of this kind. With bold opened and a colour inside it,
            // closing bold drops both entries, and a later closing colour tag finds nothing open
            // and stays as text.
            auto it = std::find_if(stack.rbegin(), stack.rend(),
                                   [&](const Style& s) { return s.kind == *kind; });
            if (it != stack.rend()) {
                flush(i);
                // Closing a tag restores the style from before it; tags opened inside it close too.
                bold = it->bold, color = it->color, size = it->size;
                // it.base() points one past the found entry, so std::prev gives the entry itself.
                stack.erase(std::prev(it.base()), stack.end());
                handled = true;
            }
        } else if (kind && !closing) {
            // Taken before the branches below overwrite the style, and pushed only if the tag's
            // value was accepted.
            Style saved{*kind, bold, color, size};
            Color parsed;
            std::optional<int> newSize;
            if (*kind == TagKind::Bold && eq == std::string_view::npos) {
                flush(i), bold = true, handled = true;
            } else if (*kind == TagKind::Color && RichText::ParseColor(value, parsed)) {
                flush(i), color = parsed, handled = true;
            } else if (*kind == TagKind::Size && (newSize = ParseSize(value, size))) {
                flush(i), size = *newSize, handled = true;
            }
            if (handled) stack.push_back(saved);
        }
        i = close + 1;
        if (handled) textStart = i;
    }
    flush(markup.size());
}

}  // namespace

// Sets `out` only on success, so a caller keeps its old colour on failure. Quotes are removed here
// too, for callers other than Walk.
bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        // Alpha stays 255 when the value gives only three channels.
        int channels[4] = {255, 255, 255, 255};
        bool shortForm = hex.size() <= 4;
        int count = static_cast<int>(shortForm ? hex.size() : hex.size() / 2);
        for (int c = 0; c < count; ++c) {
            if (shortForm) {
                auto d = HexDigit(hex[c]);
                if (!d) return false;
                // Times 17 equals writing the digit twice: #f80 becomes 255, 136, 0.
                channels[c] = *d * 17;
            } else {
                auto hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
                if (!hi || !lo) return false;
                channels[c] = *hi * 16 + *lo;
            }
        }
        out = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    std::string name = Lower(value);
    for (const NamedColor& named : kNamedColors) {
        if (named.name == name) {
            out = named.color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view markup, Color baseColor, int baseSize) {
    std::vector<TextRun> runs;
    Walk(markup, baseColor, baseSize, [&](std::string_view text, bool bold, Color color, int size) {
        // A tag that changes nothing still splits the text, so equal neighbours are joined here.
        if (!runs.empty() && runs.back().bold == bold && runs.back().color == color &&
            runs.back().size == size)
            runs.back().text.append(text);
        else
            runs.push_back({std::string(text), bold, color, size});
    });
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    // The colour and size are placeholders: they affect neither which tags are recognised nor the
    // text.
    Walk(markup, Color::white(), 10,
         [&](std::string_view text, bool, Color, int) { out.append(text); });
    return out;
}

}  // namespace Toffola::Platform
