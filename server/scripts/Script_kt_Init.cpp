#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

// "address|version": the client's address as this server sees it, and the current game version.
HttpReply Init(const FormReader& form, AppContext& context) {
    return Text(std::string(form.request().peerAddress) + "|" + context.config.gameVersion);
}

}  // namespace Toffola::Server::Scripts
