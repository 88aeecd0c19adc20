#pragma once

#include "server/ServerConfig.h"
#include "server/app/AppLog.h"
#include "server/app/CredentialCache.h"
#include "server/app/IClock.h"
#include "server/app/IMailer.h"
#include "server/app/IStorage.h"
#include "server/app/LoginThrottle.h"
#include "server/app/PasswordHasher.h"
#include "server/app/SessionService.h"

namespace Toffola::Server {

// What every script handler works with. The parts are owned elsewhere and outlive the context;
// each is thread-safe.
struct AppContext {
    IStorage& storage;
    const ServerConfig& config;
    const IClock& clock;
    PasswordHasher& hasher;
    SessionService& sessions;
    CredentialCache& credentials;
    LoginThrottle& throttle;
    IMailer& mailer;
    AppLog& log;
};

}  // namespace Toffola::Server
