// zlib's compress2 and inflate for the web build (see zlib.h here).

#include "zlib.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/web/Inflater.h"

namespace {

using Toffola::Platform::Inflater;

// Output decoded at most; beyond it the stream is refused. The one caller bounds its text far
// below this.
constexpr std::size_t kMaxOutput = 4u << 20;
// A stored block gives its length in 16 bits, so this is the most one block can carry.
constexpr uLong kStoredBlock = 65535;

// Lives behind `strm->state` from inflateInit to inflateEnd. `handedOut` counts the bytes of
// `result.output` already copied to the caller and never exceeds its size.
struct InflateState {
    bool decoded = false;
    Inflater::Result result;
    std::size_t handedOut = 0;
};

// The checksum at the end of a zlib stream has its highest byte first, unlike the block lengths in
// compress2, which have the lowest first.
void PutBigEndian(Bytef* at, unsigned long value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<Bytef>(value >> (24 - 8 * i));
}

// `a` is one plus the sum of the bytes, `b` the sum of the successive values of `a`. Both stay
// below 65521, so each fits its 16 bits. No data gives 1; the single byte 97 gives a = b = 98,
// that is 0x00620062.
unsigned long Adler32(const Bytef* data, uLong size) {
    unsigned long a = 1, b = 0;
    for (uLong i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

// Five bytes of header for each block, plus two for the stream header and four for the checksum.
// It can be one block too generous: 65535 bytes fit one block but are counted as two.
uLong compressBound(uLong sourceLen) {
    return sourceLen + 5 * (sourceLen / kStoredBlock + 1) + 6;
}

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int /*level*/) {
    // The room is checked once against the bound, so the writes below need no checks. A buffer
    // that would just fit the real size but not the bound is refused as well.
    if (*destLen < compressBound(sourceLen)) return Z_BUF_ERROR;
    Bytef* out = dest;
    *out++ = 0x78;  // deflate, 32 KB window
    *out++ = 0x01;  // no dictionary; the header is a multiple of 31
    uLong at = 0;
    // The body runs once even for empty input, because the stream needs a block marked as the
    // last.
    do {
        const uLong length = std::min(kStoredBlock, sourceLen - at);
        const bool last = at + length == sourceLen;
        *out++ = last ? 1 : 0;  // a stored block
        *out++ = static_cast<Bytef>(length & 0xff);
        *out++ = static_cast<Bytef>(length >> 8);
        *out++ = static_cast<Bytef>(~length & 0xff);
        *out++ = static_cast<Bytef>((~length >> 8) & 0xff);
        // Empty input may come with a null source, which memcpy must not be given.
        if (length > 0) std::memcpy(out, source + at, length);
        out += length;
        at += length;
    } while (at < sourceLen);
    PutBigEndian(out, Adler32(source, sourceLen));
    out += 4;
    *destLen = static_cast<uLongf>(out - dest);
    return Z_OK;
}

// Allocates the state that inflateEnd frees, so each successful call needs a matching inflateEnd.
int inflateInit(z_stream* strm) {
    if (strm == nullptr) return Z_STREAM_ERROR;
    strm->state = new (std::nothrow) InflateState();
    strm->total_in = strm->total_out = 0;
    return strm->state != nullptr ? Z_OK : Z_MEM_ERROR;
}

// The first call decodes, and later calls only copy out what is left, so input supplied after the
// first call is not read. With 10 decoded bytes and room for 4 each time, the calls give 4, 4 and
// 2 bytes and return Z_OK, Z_OK and Z_STREAM_END.
int inflate(z_stream* strm, int /*flush*/) {
    if (strm == nullptr || strm->state == nullptr) return Z_STREAM_ERROR;
    auto& state = *static_cast<InflateState*>(strm->state);
    if (!state.decoded) {
        // The whole stream is decoded from what is given at the first call; the one caller
        // hands it over in one piece.
        state.decoded = true;
        state.result = Inflater::Inflate(strm->next_in, strm->avail_in, kMaxOutput);
        // Only a finished stream reports where it ended, which leaves bytes after it to the
        // caller. Otherwise the whole input counts as consumed.
        const std::size_t used = state.result.status == Inflater::Status::Done
                                     ? state.result.used
                                     : static_cast<std::size_t>(strm->avail_in);
        strm->next_in += used;
        strm->avail_in -= static_cast<uInt>(used);
        strm->total_in += used;
        if (state.result.status == Inflater::Status::Corrupt) {
            strm->msg = "invalid deflate data";
            return Z_DATA_ERROR;
        }
    }
    const std::string& output = state.result.output;
    const std::size_t give =
        std::min<std::size_t>(strm->avail_out, output.size() - state.handedOut);
    std::memcpy(strm->next_out, output.data() + state.handedOut, give);
    state.handedOut += give;
    strm->next_out += give;
    strm->avail_out -= static_cast<uInt>(give);
    strm->total_out += give;
    // The decoder's verdict is held back until the last decoded byte has been handed out; Z_OK
    // here means that more output is waiting.
    if (state.handedOut < output.size()) return Z_OK;
    switch (state.result.status) {
        case Inflater::Status::Done:
            return Z_STREAM_END;
        case Inflater::Status::NeedMore:
            return Z_BUF_ERROR;
        default:
            strm->msg = "stream too large";
            return Z_DATA_ERROR;
    }
}

// Clearing the pointer makes a second call harmless, as deleting null does nothing, and makes a
// later inflate return Z_STREAM_ERROR.
int inflateEnd(z_stream* strm) {
    if (strm == nullptr) return Z_STREAM_ERROR;
    delete static_cast<InflateState*>(strm->state);
    strm->state = nullptr;
    return Z_OK;
}
