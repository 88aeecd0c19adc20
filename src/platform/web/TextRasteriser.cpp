/*
 * Turns a label's markup into an image in two passes. The first cuts the parsed runs into pieces,
 * measures them and gathers them into rows. The second sizes the image from those rows, draws each
 * piece as a coverage mask in a box of its own and blends that in the run's colour, after its
 * outline if there is one. Measuring and drawing share Walk, so the pen moves the same way in
 * both, and glyphs are cached by face, size and code point. The methods that use a face need
 * available() to hold, which Render checks first.
 */
#include "platform/web/TextRasteriser.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/ui/RichText.h"

namespace Toffola::Platform {

struct TextRasteriser::Face {
    // The font info keeps pointers into these bytes, so they must stay unchanged for as long as it
    // is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Font units to pixels, with the em square mapped to the size: at 16 pixels a font of 2048
    // units per em gives 16 / 2048.
    float Scale(int pixels) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    }
};

namespace {

// One code point from UTF-8 at `at` (advanced); U+FFFD for a malformed sequence.
char32_t NextCodepoint(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // The lead byte tells how many continuation bytes follow; -1 marks a stray continuation byte
    // (0x80 to 0xbf).
    int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    if (extra < 0) return 0xfffd;
    // Keeps the payload bits of the lead. For e2 82 ac, extra is 2 and the mask 0x0f, which leaves
    // 2; the next bytes make it 0x82 and then 0x20ac.
    char32_t cp = lead & (0x3f >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so decoding resumes with it and a valid character
        // after a cut sequence is kept.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80)
            return 0xfffd;
        cp = cp << 6 | (static_cast<unsigned char>(text[at++]) & 0x3f);
    }
    return cp;
}

std::unique_ptr<TextRasteriser::Face> OpenFace(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto face = std::make_unique<TextRasteriser::Face>();
    face->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file is turned away before stb_truetype reads its header; index 0 picks the first
    // font of a collection.
    if (face->file.empty() ||
        stbtt_InitFont(&face->info, face->file.data(),
                       stbtt_GetFontOffsetForIndex(face->file.data(), 0)) == 0)
        return nullptr;
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return face;
}

std::uint8_t Channel(float v) {
    // Out-of-range values are clamped before rounding: 0.5 gives 128, and 1.2 gives 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A word of one line, with the spaces before it, in the style of the run it came from.
struct Word {
    std::string text;
    // Index into the parsed runs, from which the drawing pass takes colour, size and weight.
    std::size_t run;
    int width;
};

// One laid-out line: its words, its width and height in pixels.
struct Row {
    std::vector<Word> words;
    int width = 0, height = 0;
};

}  // namespace

// Only the regular face is required: without the bold one, FaceOf falls back to the regular.
TextRasteriser::TextRasteriser(const std::string& regularFile, const std::string& boldFile) {
    faces_[0] = OpenFace(regularFile);
    faces_[1] = OpenFace(boldFile);
    if (!faces_[0]) Log::Error("No font could be read from " + regularFile + ": labels stay empty");
}

// Defined here, where Face is complete, because the unique_ptr members must be able to delete it.
TextRasteriser::~TextRasteriser() = default;

// The descent is negative below the baseline, so subtracting it adds to the height. Ascent 1901,
// descent -483, no gap and 2048 units per em give 18.625 at 16 pixels, rounded up to 19.
int TextRasteriser::LineHeight(bool bold, int pixels) const {
    const Face* face = FaceOf(bold);
    return static_cast<int>(
        std::ceil((face->ascent - face->descent + face->lineGap) * face->Scale(pixels)));
}

int TextRasteriser::Ascent(bool bold, int pixels) const {
    const Face* face = FaceOf(bold);
    return static_cast<int>(std::lround(face->ascent * face->Scale(pixels)));
}

const TextRasteriser::Glyph& TextRasteriser::GlyphOf(bool bold, int pixels, char32_t codepoint) {
    // The key holds the face really used, so bold and regular requests share glyphs when there is
    // no bold face.
    auto key = std::make_tuple(bold && faces_[1] != nullptr, pixels, codepoint);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    const Face* face = FaceOf(bold);
    const float scale = face->Scale(pixels);
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(codepoint), &advance, &bearing);
    // The advance stays fractional so that rounding does not add up along a word.
    glyph.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face->info, static_cast<int>(codepoint), scale, scale, &x0, &y0,
                                &x1, &y1);
    // Pixel rows run downwards from the baseline, so top is negative for ink above it.
    glyph.left = x0, glyph.top = y0, glyph.width = x1 - x0, glyph.height = y1 - y0;
    // A glyph without ink, such as a space, keeps just its advance.
    if (glyph.width > 0 && glyph.height > 0) {
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        stbtt_MakeCodepointBitmap(&face->info, glyph.coverage.data(), glyph.width, glyph.height,
                                  glyph.width, scale, scale, static_cast<int>(codepoint));
    }
    // Map nodes do not move, so references handed out earlier survive later insertions.
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

template <class Place>
float TextRasteriser::Walk(bool bold, int pixels, const std::string& utf8, float x, Place place) {
    const Face* face = FaceOf(bold);
    const float scale = face->Scale(pixels);
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, at);
        // Kerning needs a pair, so the first glyph has none. Each piece is walked by itself, so no
        // kerning applies between pieces.
        if (previous != 0)
            x += stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(previous),
                                               static_cast<int>(cp)) *
                 scale;
        const Glyph& glyph = GlyphOf(bold, pixels, cp);
        place(glyph, x);
        x += glyph.advance;
        previous = cp;
    }
    return x;
}

float TextRasteriser::Measure(bool bold, int pixels, const std::string& utf8) {
    return Walk(bold, pixels, utf8, 0.0f, [](const Glyph&, float) {});
}

void TextRasteriser::Stamp(std::vector<std::uint8_t>& mask, int width, int height, bool bold,
                           int pixels, const std::string& utf8, float x, int baseline) {
    Walk(bold, pixels, utf8, x, [&](const Glyph& glyph, float pen) {
        // The pen is rounded for each glyph here, while Walk goes on with the exact position.
        const int left = static_cast<int>(std::lround(pen)) + glyph.left,
                  top = baseline + glyph.top;
        for (int gy = 0; gy < glyph.height; ++gy) {
            const int my = top + gy;
            if (my < 0 || my >= height) continue;
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int mx = left + gx;
                if (mx < 0 || mx >= width) continue;
                auto& cell = mask[static_cast<std::size_t>(my) * width + mx];
                // The maximum, not the sum, keeps overlapping glyphs from overflowing a byte.
                cell =
                    std::max(cell, glyph.coverage[static_cast<std::size_t>(gy) * glyph.width + gx]);
            }
        }
    });
}

Bitmap TextRasteriser::Render(const std::string& markup, const TextStyle& style) {
    if (!available() || markup.empty()) return {};
    const std::vector<TextRun> runs = RichText::Parse(markup, style.color, style.size);
    auto pixels = [&](const TextRun& run) {
        // Size 24 at scale 1.5 gives 36 pixels; the limits bound the glyph bitmaps whatever size
        // the markup asks for.
        return std::clamp(static_cast<int>(std::lround(run.size * style.scale)), 4, 400);
    };
    auto bold = [&](const TextRun& run) { return run.bold || style.bold; };
    auto width = [&](const TextRun& run, const std::string& text) {
        return static_cast<int>(std::ceil(Measure(bold(run), pixels(run), text)));
    };
    std::vector<Row> lines(1);
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const TextRun& run = runs[index];
        const int height = LineHeight(bold(run), pixels(run));
        for (std::size_t i = 0; i < run.text.size();) {
            if (run.text[i] == '\n') {
                // A blank line has no words to give it a height, so it takes that of the run
                // holding its line break.
                if (lines.back().height == 0) lines.back().height = height;
                lines.emplace_back();
                ++i;
                continue;
            }
            // A piece is the spaces at i and the word after them, up to the next space or line
            // break: "one two" gives "one" and " two". Spaces with no word after them form a piece
            // of their own, so i moves forward each time.
            std::size_t end = run.text.find_first_not_of(' ', i);
            end = run.text.find_first_of(" \n", end == std::string::npos ? run.text.size() : end);
            if (end == std::string::npos) end = run.text.size();
            Word piece{run.text.substr(i, end - i), index, 0};
            piece.width = width(run, piece.text);
            Row* line = &lines.back();
            // Wrapping needs a word already on the line, so a word wider than wrapWidth stands
            // alone and overflows instead of leaving an empty line. With wrapWidth 100, a line of
            // 80 and a piece of 30 wrap.
            if (style.wrapWidth > 0 && !line->words.empty() &&
                line->width + piece.width > style.wrapWidth) {
                line = &lines.emplace_back();
                // The spaces at the break are dropped and the piece measured again. For a piece of
                // spaces alone the search gives npos, which the minimum turns into the whole
                // length.
                piece.text.erase(0, std::min(piece.text.find_first_not_of(' '), piece.text.size()));
                piece.width = width(run, piece.text);
            }
            line->width += piece.width;
            line->height = std::max(line->height, height);
            line->words.push_back(std::move(piece));
            i = end;
        }
    }
    int total = 0, widest = 0;
    for (const Row& line : lines)
        widest = std::max(widest, line.width), total += line.height;
    // Markup without any width, such as line breaks alone, gives an empty image.
    if (widest == 0 || total == 0) return {};
    const int pad = std::max(style.outline, 0);
    Bitmap image(widest + 2 * pad, total + 2 * pad);
    std::vector<std::uint8_t> mask, outline;
    int y = pad;
    for (const Row& line : lines) {
        // Rows are aligned within the widest one: with widest 200, a centred row of 150 starts 25
        // pixels in.
        int x = pad + (style.align == TextAlign::Center  ? (widest - line.width) / 2
                       : style.align == TextAlign::Right ? widest - line.width
                                                         : 0);
        for (const Word& piece : line.words) {
            const TextRun& run = runs[piece.run];
            // The piece's own box, with room for its outline.
            const int boxW = piece.width + 2 * pad + 2, boxH = line.height + 2 * pad;
            const int boxX = x - pad, boxY = y - pad;
            mask.assign(static_cast<std::size_t>(boxW) * boxH, 0);
            // Pieces of different sizes share the bottom of the row: in a row 40 high, a piece of
            // line height 25 starts 15 down.
            const int top = line.height - LineHeight(bold(run), pixels(run));
            Stamp(mask, boxW, boxH, bold(run), pixels(run), piece.text, static_cast<float>(pad),
                  pad + top + Ascent(bold(run), pixels(run)));
            if (pad > 0) {
                // Widened coverage: the largest within the outline's radius.
                outline.assign(mask.size(), 0);
                for (int my = 0; my < boxH; ++my)
                    for (int mx = 0; mx < boxW; ++mx) {
                        std::uint8_t best = 0;
                        // Full coverage cannot be exceeded, so the remaining rows of the search
                        // are skipped.
                        for (int dy = -pad; dy <= pad && best < 255; ++dy)
                            for (int dx = -pad; dx <= pad; ++dx) {
                                const int sx = mx + dx, sy = my + dy;
                                // The added pad rounds the disc outwards: a pad of 1 takes in the
                                // diagonals (2 <= 2), and a pad of 2 takes (2, 1) but not (2, 2),
                                // as 8 > 6.
                                if (dx * dx + dy * dy > pad * pad + pad || sx < 0 || sy < 0 ||
                                    sx >= boxW || sy >= boxH)
                                    continue;
                                best =
                                    std::max(best, mask[static_cast<std::size_t>(sy) * boxW + sx]);
                            }
                        outline[static_cast<std::size_t>(my) * boxW + mx] = best;
                    }
                const Pixel ring =
                    Pixel{Channel(style.outlineColor.r), Channel(style.outlineColor.g),
                          Channel(style.outlineColor.b), Channel(style.outlineColor.a)}
                        .WithAlpha(run.color.a);
                for (int my = 0; my < boxH; ++my)
                    for (int mx = 0; mx < boxW; ++mx)
                        if (auto c = outline[static_cast<std::size_t>(my) * boxW + mx])
                            image.Blend(boxX + mx, boxY + my, ring, c / 255.0f);
            }
            // The ink goes on after the piece's ring, which also spreads under the letters and
            // would otherwise cover them.
            const Pixel ink{Channel(run.color.r), Channel(run.color.g), Channel(run.color.b),
                            Channel(run.color.a)};
            for (int my = 0; my < boxH; ++my)
                for (int mx = 0; mx < boxW; ++mx)
                    if (auto c = mask[static_cast<std::size_t>(my) * boxW + mx])
                        image.Blend(boxX + mx, boxY + my, ink, c / 255.0f);
            x += piece.width;
        }
        y += line.height;
    }
    return image;
}

}  // namespace Toffola::Platform
