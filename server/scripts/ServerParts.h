#pragma once

#include <memory>
#include <ostream>

#include "server/app/AppContext.h"
#include "server/auth/CredentialCache.h"
#include "server/auth/HashPool.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/SessionService.h"
#include "server/http/ServerConfig.h"
#include "server/mail/IMailer.h"

namespace Toffola::Server {

// Everything the scripts share, owned in one place: the storage the configuration names, the
// mailer (SMTP relay or outbox folder), the password hasher, sessions, caches and the log.
class ServerParts {
  public:
    // Opens and migrates the database and reads the session key from its file (made when
    // missing; see SessionKeyFile). Throws std::runtime_error.
    static std::unique_ptr<ServerParts> Open(const ServerConfig& config,
                                             std::unique_ptr<IClock> clock,
                                             std::ostream& logStream);

    AppContext Context();

    ServerConfig config;
    std::unique_ptr<IClock> clock;
    std::unique_ptr<IStorage> storage;
    std::unique_ptr<PasswordHasher> hasher;
    std::unique_ptr<SessionService> sessions;
    std::unique_ptr<CredentialCache> credentials;
    std::unique_ptr<LoginThrottle> throttle;
    std::unique_ptr<IMailer> mailer;
    std::unique_ptr<AppLog> log;
    // Last: its jobs use every part above, so it stops first.
    std::unique_ptr<HashPool> hashPool;
};

}  // namespace Toffola::Server
