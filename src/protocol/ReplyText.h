#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Toffola::Protocol {

// Backend replies are plain text: records are "|"-separated fields, lists are "\n"-separated
// lines, and success is a marker word contained anywhere in the reply.
class ReplyText {
  public:
    // Markers of success, as the client tests for them (containment, never equality).
    static constexpr std::string_view kSuccess = "success";
    static constexpr std::string_view kPlayTimeSaved = "successpt";
    static constexpr std::string_view kNickChanged = "successcn";
    static constexpr std::string_view kStored = "save";
    static constexpr std::string_view kBanned = "yes";
    static constexpr std::string_view kNotBanned = "no";
    static constexpr std::string_view kResult = "result";
    static constexpr std::string_view kEmpty = "empty";
    static constexpr std::string_view kInfo = "info";
    static constexpr std::string_view kUpdate = "update";
    static constexpr std::string_view kReply = "reply";
    static constexpr std::string_view kNoPlayers = "009";
    // A request about the own account carried a session the server no longer knows (it
    // expired, or every session was ended).
    static constexpr std::string_view kNoSession = "session expired";

    // Splits at every "|"; an empty text gives one empty field.
    static std::vector<std::string> SplitFields(std::string_view text);
    // Splits at every "\n" (a "\r" before it is dropped); a trailing line break adds no line.
    static std::vector<std::string> SplitLines(std::string_view text);
    // Fields joined with "|".
    static std::string JoinFields(const std::vector<std::string>& fields);
    // A free-text field (a ticket's title, message or reply) made safe for a record line or a
    // list line: a backslash becomes "\\", a line feed "\n", a carriage return "\r" and "|"
    // "\p"; every other byte stays as it is. UnescapeField undoes it; a backslash before any
    // other character, or at the end, is kept as it is.
    static std::string EscapeField(std::string_view text);
    static std::string UnescapeField(std::string_view text);

    static bool Contains(std::string_view reply, std::string_view marker) {
        return reply.find(marker) != std::string_view::npos;
    }
};

}  // namespace Toffola::Protocol
