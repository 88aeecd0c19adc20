#pragma once

#include <memory>
#include <string>

#include "server/storage/IStorage.h"

namespace Toffola::Server {

class StorageFactory {
  public:
    // "sqlite:PATH" or "postgresql://..." (also "postgres://..."), migrated to the current
    // schema. `sqliteSync` is "NORMAL" or "FULL". Throws std::runtime_error for other URLs and
    // databases that cannot be opened.
    static std::unique_ptr<IStorage> Open(const std::string& url, const std::string& sqliteSync);
};

}  // namespace Toffola::Server
