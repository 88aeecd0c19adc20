#pragma once

#include <filesystem>
#include <string>

#include "server/storage/IStorage.h"

namespace Toffola::Server {

// The key that signs session tokens lives in a file of its own (owner read and write only),
// never in the database: whoever can read the database must not be able to mint sessions.
// Several server processes on one database share it by naming the same file. Throws
// std::runtime_error when the file cannot be read or written, or holds no valid key.
class SessionKeyFile {
  public:
    static constexpr std::size_t kKeyBytes = 32;

    // The key in `file`, drawn afresh when there is none (two processes making it at once end
    // up with the same key). A key an older version kept in the database is then dropped: its
    // sessions end, and the game's refresh sign-in hands out new ones at once.
    static std::string Load(const std::filesystem::path& file, IStorage& storage);
    // A fresh key in `file`, replacing the old one in one step. Tokens signed with the old key
    // stop working in every process that loads the new one.
    static void Rotate(const std::filesystem::path& file);

  private:
    static std::string Fresh();
    static std::string Decode(const std::string& hex, const std::filesystem::path& file);
    // Writes `hex` to `path` with owner-only permissions; false when `exclusive` and the file
    // exists already.
    static bool Write(const std::filesystem::path& path, const std::string& hex, bool exclusive);
};

}  // namespace Toffola::Server
