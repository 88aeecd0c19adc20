#pragma once

#include "server/app/AppLog.h"
#include "server/app/IClock.h"
#include "server/http/ServerConfig.h"
#include "server/storage/IStorage.h"

namespace Toffola::Server {

// Parts of the folders built on this one (auth, mail): whoever uses one includes its header.
class PasswordHasher;
class HashPool;
class SessionService;
class CredentialCache;
class LoginThrottle;
class IMailer;

// What every script handler works with. The parts are owned elsewhere and outlive the context;
// each is thread-safe.
struct AppContext {
    IStorage& storage;
    const ServerConfig& config;
    const IClock& clock;
    PasswordHasher& hasher;
    HashPool& hashing;  // where the hashes of requests run
    SessionService& sessions;
    CredentialCache& credentials;
    LoginThrottle& throttle;
    IMailer& mailer;
    AppLog& log;
};

}  // namespace Toffola::Server
