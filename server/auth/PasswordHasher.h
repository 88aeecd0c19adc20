#pragma once

#include <semaphore>
#include <string>
#include <string_view>

namespace Toffola::Server {

// Argon2id password hashes (libsodium's string form, salt and parameters included). Hashing
// costs about 19 MiB and tens of milliseconds, so at most `concurrency` run at once; the other
// callers wait their turn.
class PasswordHasher {
  public:
    static constexpr unsigned long long kOpsLimit = 2;
    static constexpr std::size_t kMemLimit = 19u * 1024u * 1024u;

    explicit PasswordHasher(unsigned concurrency);

    std::string Hash(std::string_view password);
    bool Verify(const std::string& hash, std::string_view password);

  private:
    std::counting_semaphore<1024> slots_;
};

}  // namespace Toffola::Server
