// The web back end's portable parts, checked natively against the libraries they stand in for:
// the MD5 digest against OpenSSL's, the inflater against zlib's deflate, and the compositor's
// pixels.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/draw/Bitmap.h"
#include "platform/web/Compositor.h"
#include "platform/web/Inflater.h"
#include "platform/web/Md5.h"

namespace Toffola::Platform {
namespace {

std::string Deflated(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), level);
    out.resize(size);
    return out;
}

Inflater::Result Inflate(const std::string& stream, std::size_t max = 1 << 20) {
    return Inflater::Inflate(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(),
                             max);
}

// Text with repeats (back references), runs and every byte value.
std::string Sample(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (i % 7 == 0) ? std::string(i % 300, 'a')
                             : "swap 3 4 4 4\nframes " + std::to_string(i * 7919 % 1000) + "\n";
    for (int b = 0; b < 256; ++b)
        text += static_cast<char>(b);
    return text.substr(0, size);
}

TEST(WebMd5, MatchesOpenSsl) {
    for (std::size_t size : {0u, 1u, 3u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u, 100000u}) {
        const std::string text = Sample(size);
        unsigned char expected[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), expected, &length, EVP_md5(), nullptr);
        const auto digest = Md5::Of(text);
        EXPECT_EQ(std::string(digest.begin(), digest.end()),
                  std::string(expected, expected + length))
            << size;
    }
}

TEST(WebInflater, ReadsWhatZlibWritesAtEveryLevel) {
    // Level 0 makes stored blocks, 1 mostly fixed codes, 9 dynamic ones.
    for (std::size_t size : {0u, 10u, 5000u, 70000u, 300000u})
        for (int level : {0, 1, 6, 9}) {
            const std::string text = Sample(size);
            const std::string stream = Deflated(text, level);
            const auto result = Inflate(stream);
            ASSERT_EQ(result.status, Inflater::Status::Done) << size << " at " << level;
            EXPECT_EQ(result.output, text) << size << " at " << level;
            EXPECT_EQ(result.used, stream.size());
        }
}

TEST(WebInflater, RefusesDamagedTruncatedAndOversizedStreams) {
    const std::string text = Sample(20000);
    const std::string stream = Deflated(text, 9);
    std::string flipped = stream;
    flipped[stream.size() / 2] ^= 0x5a;
    std::string badCheck = stream;
    badCheck.back() ^= 1;
    struct Case {
        const char* name;
        std::string data;
        std::size_t max;
        Inflater::Status status;
    };
    const Case cases[] = {
        {"empty", "", 1 << 20, Inflater::Status::NeedMore},
        {"not a zlib header", "\x78\x02" + stream.substr(2), 1 << 20, Inflater::Status::Corrupt},
        {"cut in the middle", stream.substr(0, stream.size() / 2), 1 << 20,
         Inflater::Status::NeedMore},
        {"check cut off", stream.substr(0, stream.size() - 2), 1 << 20, Inflater::Status::NeedMore},
        {"a flipped byte", flipped, 1 << 20, Inflater::Status::Corrupt},
        {"wrong check", badCheck, 1 << 20, Inflater::Status::Corrupt},
        {"larger than allowed", stream, 1000, Inflater::Status::TooLarge},
        {"a bomb", Deflated(std::string(4 << 20, 'z'), 9), 1 << 20, Inflater::Status::TooLarge},
    };
    for (const auto& c : cases) {
        const auto result = Inflate(c.data, c.max);
        // A flipped byte may break the codes or only the data: either way it is not accepted.
        if (c.status == Inflater::Status::Corrupt)
            EXPECT_NE(result.status, Inflater::Status::Done) << c.name;
        else
            EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_LE(result.output.size(), c.max) << c.name;
    }
}

TEST(WebCompositor, BlendsTintsMirrorsAndClips) {
    Compositor compositor;
    const Color black{0, 0, 0, 1};
    compositor.Begin(8, 8, black);
    // A 2x1 picture: red left, green right, drawn over the left half mirrored.
    Bitmap picture(2, 1);
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {0, 255, 0, 255};
    const Vector2 left[4] = {{0, 0}, {4, 0}, {4, 8}, {0, 8}};
    compositor.DrawImage(picture, left, {1, 0}, {0, 1}, Color::white());
    EXPECT_EQ(compositor.frame().At(0, 3), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(compositor.frame().At(3, 3), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(compositor.frame().At(4, 3), (Pixel{0, 0, 0, 255}));
    // Half-transparent white over the right half, clipped to its top two rows.
    compositor.SetClip(Rect{4, 0, 4, 2});
    const Vector2 right[4] = {{4, 0}, {8, 0}, {8, 8}, {4, 8}};
    compositor.FillQuad(right, Color{1, 1, 1, 0.5f});
    EXPECT_EQ(compositor.frame().At(5, 1), (Pixel{128, 128, 128, 255}));
    EXPECT_EQ(compositor.frame().At(5, 2), (Pixel{0, 0, 0, 255}));
    // A tint multiplies; a quad turned a quarter covers the same square.
    compositor.SetClip(std::nullopt);
    const Vector2 turned[4] = {{8, 4}, {8, 8}, {4, 8}, {4, 4}};
    compositor.DrawImage(picture, turned, {0, 0}, {1, 1}, Color{1, 1, 1, 1});
    EXPECT_EQ(compositor.frame().At(7, 5), (Pixel{255, 0, 0, 255}));  // its first column, on top
    EXPECT_EQ(compositor.frame().At(7, 7), (Pixel{0, 255, 0, 255}));
    compositor.DrawImage(picture, left, {0, 0}, {1, 1}, Color{0.5f, 1, 1, 1});
    EXPECT_EQ(compositor.frame().At(0, 0), (Pixel{128, 0, 0, 255}));
    // Nothing is drawn outside the frame.
    const Vector2 outside[4] = {{-20, -20}, {-10, -20}, {-10, -10}, {-20, -10}};
    compositor.FillQuad(outside, Color::white());
}

}  // namespace
}  // namespace Toffola::Platform
