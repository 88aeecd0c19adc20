/*
 * Turns markup into an image in two passes: the first cuts the parsed runs into measured pieces
 * and gathers them into lines, the second draws those pieces at positions derived from the
 * measurements. Both passes choose fonts by the same weight and pixel size, so the drawn text fits
 * the space computed for it. Glyphs are rendered in white and serve only as coverage masks, which
 * Stamp paints in the wanted colour.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/RichText.h"

namespace Toffola::Platform {

namespace {

// Out-of-range channels are clamped, and adding 0.5 rounds to the nearest step: 0.5 becomes 128.
Pixel ToPixel(Color c) {
    auto b = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A measured piece of one line: a word or the space before it, in one style.
struct Piece {
    std::string text;
    // Points into the runs vector inside Render, which must stay unchanged while pieces exist.
    const TextRun* run;
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int height = 0;
};

// Copies a rendered glyph surface into the image, taking only its coverage and painting it in
// `color` (so one outline font serves every colour).
void Stamp(Bitmap& image, SDL_Surface* glyphs, int x, int y, Pixel color) {
    // After conversion the fourth byte of each pixel is alpha, whatever format the glyphs came in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return;
    for (int gy = 0; gy < rgba->h; ++gy) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::size_t>(gy) * rgba->pitch;
        for (int gx = 0; gx < rgba->w; ++gx) {
            std::uint8_t coverage = row[gx * 4 + 3];
            if (coverage != 0) image.Blend(x + gx, y + gy, color, coverage / 255.0f);
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace

// Line heights are known only once all their pieces are placed, so nothing is drawn until the
// layout is complete.
Bitmap TextRenderer::Render(const std::string& markup, const TextStyle& style) {
    if (!fonts_.available() || markup.empty()) return {};
    std::vector<TextRun> runs = RichText::Parse(markup, style.color, style.size);
    std::vector<Line> lines(1);
    auto pixels = [&](const TextRun& run) {
        // Tiny or heavily scaled-down text still gets a font of at least 4 pixels.
        return std::max(4, static_cast<int>(std::lround(run.size * style.scale)));
    };
    auto fontOf = [&](const TextRun& run) {
        return fonts_.Get(run.bold || style.bold, pixels(run));
    };
    auto measure = [&](const TextRun& run, const std::string& text) {
        int w = 0, h = 0;
        if (TTF_Font* font = fontOf(run)) TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    };
    auto lineHeight = [&](const TextRun& run) {
        TTF_Font* font = fontOf(run);
        return font != nullptr ? TTF_FontLineSkip(font) : pixels(run);
    };
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                // A line with no pieces takes its height from the run holding the break, so blank
                // lines keep their space. A final break adds no height, as nothing follows it.
                if (lines.back().height == 0) lines.back().height = lineHeight(run);
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces before it, up to the next space or line break.
            std::size_t end = i;
            // Spaces travel with the word after them: "go  now" gives "go" and "  now". A piece
            // never spans two runs.
            while (end < run.text.size() && run.text[end] == ' ')
                ++end;
            while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n')
                ++end;
            Piece piece{run.text.substr(i, end - i), &run, 0};
            piece.width = measure(run, piece.text);
            Line* line = &lines.back();
            // With a wrap width of 100, a line of 80 and a piece of 30, the piece moves to a new
            // line. The first piece of a line is accepted at any width, so an overlong word
            // overflows instead of being split.
            if (style.wrapWidth > 0 && !line->pieces.empty() &&
                line->width + piece.width > style.wrapWidth) {
                lines.emplace_back();
                line = &lines.back();
                std::size_t first = piece.text.find_first_not_of(' ');
                // Leading spaces are dropped at a wrap and the piece is measured again. A piece of
                // spaces alone becomes empty but still gives its line a height.
                piece.text.erase(0, first == std::string::npos ? piece.text.size() : first);
                piece.width = measure(run, piece.text);
            }
            line->pieces.push_back(piece);
            line->width += piece.width;
            line->height = std::max(line->height, lineHeight(run));
            i = end;
        }
    }
    int width = 0, height = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width), height += line.height;
    // The outline reaches beyond the glyphs on every side, so the image grows by its thickness at
    // each edge.
    int pad = style.outline;
    if (width == 0 || height == 0) return {};
    Bitmap image(width + 2 * pad, height + 2 * pad);
    int y = pad;
    for (const Line& line : lines) {
        int x = pad;
        if (style.align == TextAlign::Center) x += (width - line.width) / 2;
        if (style.align == TextAlign::Right) x += width - line.width;
        for (const Piece& piece : line.pieces) {
            bool bold = piece.run->bold || style.bold;
            TTF_Font* font = fonts_.Get(bold, pixels(*piece.run));
            // Empty pieces are left where a wrap removed trailing spaces; they have no width, so x
            // need not move.
            if (font == nullptr || piece.text.empty()) continue;
            // This is the top of the glyph surface. Smaller text is pushed down to share the
            // line's bottom: with a line height of 40 and a line skip of 24, it starts 16 lower.
            int baseline = y + line.height - TTF_FontLineSkip(font);
            if (style.outline > 0) {
                // The outline is stamped before the fill so that the fill covers its inside. Its
                // surface is larger by the outline on each side, hence the shift up and left; its
                // alpha follows the run's colour.
                if (TTF_Font* outlined = fonts_.Get(bold, pixels(*piece.run), style.outline)) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlined, piece.text.c_str(),
                                                                SDL_Color{255, 255, 255, 255})) {
                        Stamp(image, s, x - style.outline, baseline - style.outline,
                              ToPixel(style.outlineColor).WithAlpha(piece.run->color.a));
                        SDL_FreeSurface(s);
                    }
                }
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.text.c_str(),
                                                        SDL_Color{255, 255, 255, 255})) {
                Stamp(image, s, x, baseline, ToPixel(piece.run->color));
                SDL_FreeSurface(s);
            }
            x += piece.width;
        }
        y += line.height;
    }
    return image;
}

}  // namespace Toffola::Platform
