#pragma once

#include "server/http/ServerConfig.h"
#include "server/app/AppLog.h"
#include "server/auth/CredentialCache.h"
#include "server/app/IClock.h"
#include "server/mail/IMailer.h"
#include "server/storage/IStorage.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/SessionService.h"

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
