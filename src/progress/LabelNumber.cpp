/*
 * Turns label text into an integer by trimming blanks, dropping one leading "x" and requiring the
 * rest to be a number; Read adds the label lookup and the warning around Parse.
 */
#include "progress/LabelNumber.h"

#include <charconv>

#include "platform/core/Log.h"

namespace Toffola::Scripts::GUI {

std::optional<int> LabelNumber::Parse(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // Text with one non-blank character has both a first and a last, so this single test covers
    // both searches.
    if (first == std::string::npos) return std::nullopt;
    text = text.substr(first, last - first + 1);
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X')) text.erase(0, 1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole remainder must be consumed: " x12 " gives 12, while "12a", "x 5", a lone "x" and a
    // value too large for int give none.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> LabelNumber::Read(const Platform::Ref<Platform::Text>& label,
                                     const std::string& what) {
    const Platform::Text* text = label.Get();
    auto value = text ? Parse(text->text) : std::nullopt;
    if (!value)
        Platform::Log::Warning(what + ": the label \"" + (text ? text->text : std::string()) +
                               "\" is not a number");
    return value;
}

}  // namespace Toffola::Scripts::GUI
