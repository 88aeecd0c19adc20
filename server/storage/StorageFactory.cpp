/*
 * Chooses the database engine by the URL's prefix and hands it to a SqlStorage that owns it.
 */
#include "server/storage/StorageFactory.h"

#include <stdexcept>

#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqlStorage.h"
#include "server/storage/SqliteDatabase.h"

namespace Toffola::Server {

std::unique_ptr<IStorage> StorageFactory::Open(const std::string& url,
                                               const std::string& sqliteSync) {
    // Searching backwards from position 0 can match only at the start; substr(7) then drops the
    // prefix, so sqlite:data/a.db opens data/a.db.
    if (url.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqlStorage>(
            std::make_unique<SqliteDatabase>(url.substr(7), sqliteSync));
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<SqlStorage>(std::make_unique<PostgresDatabase>(url));
    throw std::runtime_error("unknown database URL; use sqlite:PATH or postgresql://...");
}

}  // namespace Toffola::Server
