// OpenSSL's MD5 digest, base64 blocks and random bytes for the web build (see openssl/ here).

#include "openssl/evp.h"
#include "openssl/rand.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/web/Md5.h"

// The header leaves this struct incomplete, so callers can only pass its pointer around.
// EVP_Digest tells digests apart by that address and does not read `id`.
struct evp_md_st {
    int id;
};

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position in the alphabet is the value: 'A' gives 0, '/' gives 63. strchr also finds the
// terminating NUL, so a zero byte has to be ruled out separately or it would count as 64.
int Sextet(unsigned char c) {
    if (c == '=') return 0;
    const char* found = std::strchr(kAlphabet, c);
    return found != nullptr && c != '\0' ? static_cast<int>(found - kAlphabet) : -1;
}

}  // namespace

const EVP_MD* EVP_md5() {
    static const EVP_MD md5{5};
    return &md5;
}

int EVP_Digest(const void* data, std::size_t count, unsigned char* md, unsigned int* size,
               const EVP_MD* type, ENGINE*) {
    // EVP_md5 returns the address of one static object, so comparing pointers is enough; a null
    // type is refused here too.
    if (type != EVP_md5()) return 0;
    const auto digest =
        Toffola::Platform::Md5::Of(std::string_view(static_cast<const char*>(data), count));
    std::copy(digest.begin(), digest.end(), md);
    if (size != nullptr) *size = static_cast<unsigned int>(digest.size());
    return 1;
}

int EVP_EncodeBlock(unsigned char* t, const unsigned char* f, int n) {
    unsigned char* out = t;
    for (int i = 0; i < n; i += 3) {
        // Bytes past the end count as zero and are not read. The single byte 77 gives the sextets
        // 19, 16, 0, 0, written as "TQ==": the last two places become padding.
        const unsigned a = f[i], b = i + 1 < n ? f[i + 1] : 0, c = i + 2 < n ? f[i + 2] : 0;
        const unsigned group = a << 16 | b << 8 | c;
        *out++ = kAlphabet[group >> 18 & 63];
        *out++ = kAlphabet[group >> 12 & 63];
        *out++ = i + 1 < n ? kAlphabet[group >> 6 & 63] : '=';
        *out++ = i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    *out = '\0';
    return static_cast<int>(out - t);
}

// The result counts padding as data: "TQ==" writes 77, 0, 0 and returns 3, so the caller must drop
// one byte for each '='. On -1, groups before the bad one have already been written to `t`.
int EVP_DecodeBlock(unsigned char* t, const unsigned char* f, int n) {
    if (n % 4 != 0) return -1;
    for (int i = 0; i < n; i += 4) {
        unsigned group = 0;
        for (int k = 0; k < 4; ++k) {
            const int sextet = Sextet(f[i + k]);
            if (sextet < 0) return -1;
            group = group << 6 | static_cast<unsigned>(sextet);
        }
        t[i / 4 * 3] = static_cast<unsigned char>(group >> 16);
        t[i / 4 * 3 + 1] = static_cast<unsigned char>(group >> 8);
        t[i / 4 * 3 + 2] = static_cast<unsigned char>(group);
    }
    return n / 4 * 3;
}

// Returns 1 once the whole buffer is filled and 0 as soon as one call fails. For 600 bytes the
// calls ask for 256, 256 and 88.
int RAND_bytes(unsigned char* buf, int num) {
    // getentropy gives at most 256 bytes a call; emcc's draws on crypto.getRandomValues.
    for (int at = 0; at < num; at += 256)
        if (getentropy(buf + at, static_cast<std::size_t>(std::min(256, num - at))) != 0) return 0;
    return 1;
}
