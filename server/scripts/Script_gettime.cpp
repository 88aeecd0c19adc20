#include <chrono>

#include "protocol/ServerTimeText.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

// The current UTC time in the text form the game parses and stores.
HttpReply GetTime(const FormReader&, AppContext& context) {
    return Text(Protocol::ServerTimeText::Format(
        std::chrono::sys_seconds{std::chrono::seconds{context.clock.Now()}}));
}

}  // namespace Toffola::Server::Scripts
