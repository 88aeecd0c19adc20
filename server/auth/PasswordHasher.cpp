/*
 * Hashes and verifies passwords with libsodium, with a semaphore limiting how many run at once.
 * Hash and Verify each hold a Slot for the length of the computation.
 */
#include "server/auth/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace Toffola::Server {

namespace {
// Returns the slot even when hashing throws.
class Slot {
  public:
    explicit Slot(std::counting_semaphore<1024>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }

  private:
    std::counting_semaphore<1024>& slots_;
};
}  // namespace

// Zero would block every caller forever and the semaphore's type allows no more than 1024, so 0
// becomes 1 and 5000 becomes 1024.
PasswordHasher::PasswordHasher(unsigned concurrency)
    : slots_(static_cast<std::ptrdiff_t>(std::clamp(concurrency, 1u, 1024u))) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::string PasswordHasher::Hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    Slot slot(slots_);
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory hashing a password");
    return out;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
    if (hash.empty()) return false;
    Slot slot(slots_);
    // The cost parameters are read from the hash string itself, so hashes made with other limits
    // still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace Toffola::Server
