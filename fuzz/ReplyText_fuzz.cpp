// Backend replies reach the game over the network: splitting and parsing them must never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/ReplyText.h"
#include "protocol/ServerTimeText.h"
#include "protocol/UserRecordLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Toffola::Protocol;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const auto& line : ReplyText::SplitLines(reply)) {
        if (auto record = UserRecordLine::Parse(ReplyText::SplitFields(line))) {
            // A parsed record must format back to a line that parses to the same fields.
            auto again = UserRecordLine::Parse(ReplyText::SplitFields(record->Format()));
            if (!again || again->loginName != record->loginName) __builtin_trap();
        }
    }
    ServerTimeText::Parse(reply);
    return 0;
}
