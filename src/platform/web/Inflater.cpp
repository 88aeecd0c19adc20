/*
 * Decodes a complete zlib stream held in memory into a string and reports how that ended. Inflate
 * checks the two header bytes, lets a Reader run through the deflate blocks, and then compares the
 * trailing checksum with one computed over the output. Inside the Reader, bit reads feed Huffman
 * decoding, which yields literal bytes or copies of earlier output, so the output string doubles
 * as the history window. Trouble at any depth is thrown as one of three empty types, which Inflate
 * turns into a status. No state survives a call: after NeedMore, the stream has to be passed again
 * from its first byte.
 */
#include "platform/web/Inflater.h"

#include <array>

namespace Toffola::Platform {

namespace {

constexpr int kMaxBits = 15;

// Thrown to leave the nested decoding at once; Inflate maps them to NeedMore, Corrupt and
// TooLarge.
struct OutOfInput {};
struct BadData {};
struct Full {};

// Canonical Huffman code: counts of codes per length and the symbols in code order.
struct Huffman {
    // Indexed by code length; entry 0 counts the symbols that have no code.
    std::array<std::uint16_t, kMaxBits + 1> count{};
    std::array<std::uint16_t, 288> symbol{};
};

// Builds a code from symbol lengths; false when the lengths over-subscribe the code space.
bool Build(Huffman& code, const std::uint8_t* lengths, int n) {
    code.count.fill(0);
    for (int s = 0; s < n; ++s)
        ++code.count[lengths[s]];
    if (code.count[0] == n) return true;  // no codes: only an error if one is read
    // Codes still free at the current length: it doubles with each added bit and drops by the
    // codes used. Lengths 1, 2, 2 leave 1 and then 0, while three codes of length 1 give 2 - 3 =
    // -1 and are refused. Leftover codes are accepted, which the fixed distance code relies on.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= code.count[len];
        if (left < 0) return false;
    }
    // Where the symbols of each length start in the symbol table. Filling it in ascending symbol
    // order gives the canonical order Decode counts on.
    std::array<std::uint16_t, kMaxBits + 1> offsets{};
    for (int len = 1; len < kMaxBits; ++len)
        offsets[len + 1] = offsets[len] + code.count[len];
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0) code.symbol[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    return true;
}

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size, std::size_t maxOutput, std::string& out)
        : data_(data), size_(size), max_(maxOutput), out_(out) {}

    // Takes bits from the low end of each byte. After reading 3 bits of 0xB5 the result is 5, and
    // the other 5 bits (22) wait in bitBuffer_. Fewer than 8 bits are ever left over, and a
    // request for 0 bits returns 0 without touching the input.
    int Bits(int need) {
        long value = bitBuffer_;
        while (bitCount_ < need) {
            if (at_ == size_) throw OutOfInput{};
            value |= static_cast<long>(data_[at_++]) << bitCount_;
            bitCount_ += 8;
        }
        bitBuffer_ = static_cast<int>(value >> need);
        bitCount_ -= need;
        return static_cast<int>(value & ((1L << need) - 1));
    }

    // Huffman codes arrive highest bit first, so the code grows by one bit per round. first is the
    // lowest code of the current length and index the place of its symbol. For lengths 1, 2, 2 the
    // codes are 0, 10 and 11: reading 1, 1 fails at length 1, then has value 3, first 2 and index
    // 1, and returns symbol[2].
    int Decode(const Huffman& code) {
        int first = 0, index = 0, value = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            value |= Bits(1);
            const int count = code.count[len];
            if (value - count < first) return code.symbol[index + (value - first)];
            index += count;
            first += count;
            first <<= 1;
            value <<= 1;
        }
        // Reached when 15 bits match no code, as happens with an empty code or an unused slot of
        // an incomplete one.
        throw BadData{};
    }

    void Put(char c) {
        // Tested before appending, so output of exactly max_ bytes still succeeds.
        if (out_.size() >= max_) throw Full{};
        out_.push_back(c);
    }

    void Stored() {
        // A stored block starts on a byte boundary. Dropping the buffer loses only the tail of the
        // current byte, because Bits never reads a whole byte ahead.
        bitBuffer_ = 0;
        bitCount_ = 0;
        if (size_ - at_ < 4) throw OutOfInput{};
        const unsigned len = data_[at_] | data_[at_ + 1] << 8;
        const unsigned check = data_[at_ + 2] | data_[at_ + 3] << 8;
        at_ += 4;
        // The length is followed by its complement: 5 must come with 0xFFFA.
        if (len != (~check & 0xffff)) throw BadData{};
        if (size_ - at_ < len) throw OutOfInput{};
        for (unsigned i = 0; i < len; ++i)
            Put(static_cast<char>(data_[at_ + i]));
        at_ += len;
    }

    void Codes(const Huffman& lengths, const Huffman& distances) {
        static constexpr std::uint16_t kLengthBase[29] = {
            3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::uint8_t kLengthExtra[29] = {
            0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::uint16_t kDistBase[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::uint8_t kDistExtra[30] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                        4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                        9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lengths);
            if (symbol < 256) {
                Put(static_cast<char>(symbol));
            } else if (symbol == 256) {
                return;
            } else {
                // Symbols from 257 up stand for copy lengths. Symbol 266 becomes 9, with base 13
                // and one extra bit, so 13 or 14 bytes. The extra bits must be read before the
                // distance code, as they come first in the stream.
                symbol -= 257;
                // The fixed code can also produce 286 and 287, which have no table entry.
                if (symbol >= 29) throw BadData{};
                const int len = kLengthBase[symbol] + Bits(kLengthExtra[symbol]);
                const int d = Decode(distances);
                if (d >= 30) throw BadData{};
                const std::size_t dist = kDistBase[d] + Bits(kDistExtra[d]);
                // A copy cannot reach back before the first output byte.
                if (dist > out_.size()) throw BadData{};
                // Copied byte by byte because the source may overlap what is being written: "ab"
                // with distance 2 and length 5 grows to "abababa".
                for (int i = 0; i < len; ++i)
                    Put(out_[out_.size() - dist]);
            }
        }
    }

    void Fixed() {
        // Built on first use and shared by later calls, since these lengths never vary.
        static const auto tables = [] {
            std::pair<Huffman, Huffman> built;
            std::uint8_t lengths[288];
            int s = 0;
            for (; s < 144; ++s)
                lengths[s] = 8;
            for (; s < 256; ++s)
                lengths[s] = 9;
            for (; s < 280; ++s)
                lengths[s] = 7;
            for (; s < 288; ++s)
                lengths[s] = 8;
            Build(built.first, lengths, 288);
            for (s = 0; s < 30; ++s)
                lengths[s] = 5;
            Build(built.second, lengths, 30);
            return built;
        }();
        Codes(tables.first, tables.second);
    }

    void Dynamic() {
        static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};
        // The order of these reads is the order in the stream. The ranges are 257..288, 1..32 and
        // 4..19, so the first two need the check below.
        const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
        if (nlen > 286 || ndist > 30) throw BadData{};
        std::uint8_t lengths[320] = {};
        // Lengths that are not sent stay 0, meaning the symbol is unused.
        for (int i = 0; i < ncode; ++i)
            lengths[kOrder[i]] = static_cast<std::uint8_t>(Bits(3));
        Huffman lencode, distcode;
        if (!Build(lencode, lengths, 19)) throw BadData{};
        // Literal and distance lengths form one run, so a repeat may cross from one set into the
        // other. The array can be reused because lencode has already been built from it.
        for (int i = 0; i < nlen + ndist;) {
            int symbol = Decode(lencode);
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            int repeat, value = 0;
            // 16 repeats the previous length 3 to 6 times; 17 and 18 write 3 to 10 and 11 to 138
            // zeros.
            if (symbol == 16) {
                if (i == 0) throw BadData{};
                value = lengths[i - 1];
                repeat = 3 + Bits(2);
            } else if (symbol == 17) {
                repeat = 3 + Bits(3);
            } else {
                repeat = 11 + Bits(7);
            }
            if (i + repeat > nlen + ndist) throw BadData{};
            while (repeat-- > 0)
                lengths[i++] = static_cast<std::uint8_t>(value);
        }
        // Without a code for 256, Codes could never reach the end of the block.
        if (lengths[256] == 0) throw BadData{};
        if (!Build(lencode, lengths, nlen) || !Build(distcode, lengths + nlen, ndist))
            throw BadData{};
        Codes(lencode, distcode);
    }

    std::size_t Run() {
        int last;
        do {
            last = Bits(1);
            const int type = Bits(2);
            if (type == 0)
                Stored();
            else if (type == 1)
                Fixed();
            else if (type == 2)
                Dynamic();
            else
                throw BadData{};
        } while (!last);
        // Counts whole bytes from data_; unused bits of the last byte are skipped, as the checksum
        // starts on a byte boundary.
        return at_;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t max_;
    // Belongs to the caller, so bytes decoded before a throw remain in it.
    std::string& out_;
    std::size_t at_ = 0;
    int bitBuffer_ = 0;
    int bitCount_ = 0;
};

// Two running sums modulo 65521; the single byte "a" (97) gives 98 in both halves, 0x00620062.
std::uint32_t Adler32(const std::string& data) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

Inflater::Result Inflater::Inflate(const std::uint8_t* data, std::size_t size,
                                   std::size_t maxOutput) {
    Result result;
    if (size < 2) {
        result.status = Status::NeedMore;
        return result;
    }
    // The zlib header: deflate with a window of at most 32 KB, no preset dictionary, and a
    // check that makes it a multiple of 31.
    if ((data[0] & 0x0f) != 8 || (data[0] >> 4) > 7 || (data[1] & 0x20) != 0 ||
        ((data[0] << 8) | data[1]) % 31 != 0) {
        result.status = Status::Corrupt;
        return result;
    }
    try {
        Reader reader(data + 2, size - 2, maxOutput, result.output);
        // Run counts from after the header, so 2 is added to index data.
        const std::size_t end = 2 + reader.Run();
        if (size - end < 4) {
            result.status = Status::NeedMore;
            return result;
        }
        // The checksum is stored highest byte first, unlike the lengths of stored blocks.
        const std::uint32_t stored = static_cast<std::uint32_t>(data[end]) << 24 |
                                     static_cast<std::uint32_t>(data[end + 1]) << 16 |
                                     static_cast<std::uint32_t>(data[end + 2]) << 8 | data[end + 3];
        result.status = stored == Adler32(result.output) ? Status::Done : Status::Corrupt;
        // Bytes after the checksum are not counted, so the caller can tell where the stream ended.
        result.used = end + 4;
    } catch (const OutOfInput&) {
        result.status = Status::NeedMore;
    } catch (const BadData&) {
        result.status = Status::Corrupt;
    } catch (const Full&) {
        result.status = Status::TooLarge;
    }
    return result;
}

}  // namespace Toffola::Platform
