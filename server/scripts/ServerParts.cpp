/*
 * Builds the server's shared parts in order of dependence and lends them to the scripts as an
 * AppContext. Open fills a ServerParts step by step; if a step throws, the parts made so far are
 * released with it and no half-built object gets out.
 */
#include "server/scripts/ServerParts.h"

#include <sodium.h>

#include <stdexcept>

#include "server/auth/SessionKeyFile.h"
#include "server/mail/OutboxMailer.h"
#include "server/mail/SmtpMailer.h"
#include "server/storage/StorageFactory.h"

namespace Toffola::Server {

std::unique_ptr<ServerParts> ServerParts::Open(const ServerConfig& config,
                                               std::unique_ptr<IClock> clock,
                                               std::ostream& logStream) {
    // sodium_init returns 0 on the first call, 1 when the library is already set up and -1 on
    // failure, so only negative values count.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    auto parts = std::make_unique<ServerParts>();
    parts->config = config;
    parts->clock = std::move(clock);
    parts->log = std::make_unique<AppLog>(logStream);
    parts->storage = StorageFactory::Open(config.DatabaseUrl(), config.sqliteSync);

    parts->sessions = std::make_unique<SessionService>(
        SessionKeyFile::Load(config.SessionKeyFile(), *parts->storage));

    parts->hasher = std::make_unique<PasswordHasher>(config.hashThreads);
    parts->credentials = std::make_unique<CredentialCache>();
    // Needs the storage and a clock that is not null, so both are set earlier. It keeps a plain
    // pointer to the storage, which ServerParts owns.
    parts->throttle = std::make_unique<LoginThrottle>(parts->storage.get(), parts->clock->Now());
    if (config.smtp.empty())
        parts->mailer =
            std::make_unique<OutboxMailer>(config.OutboxDir(), config.mailFrom, *parts->clock);
    else
        parts->mailer = std::make_unique<SmtpMailer>(config.smtp, config.mailFrom, *parts->clock);
    parts->hashPool = std::make_unique<HashPool>(
        HashPool::Limits{config.hashThreads, config.hashQueue, config.hashQueuePerAddress});
    return parts;
}

// The context refers to these parts and owns none of them, so this object has to outlive every
// context and every copy held by a queued job.
AppContext ServerParts::Context() {
    return {*storage,  config,       *clock,    *hasher, *hashPool,
            *sessions, *credentials, *throttle, *mailer, *log};
}

}  // namespace Toffola::Server
