#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/draw/Bitmap.h"
#include "platform/draw/TextStyle.h"

namespace Toffola::Platform {

// Lays out the labels' rich text (see RichText) in lines, wrapping at spaces, and draws it into
// an image just large enough, with glyphs rasterised by stb_truetype from DejaVu Sans files
// (regular and bold) read at start. An outline is the glyphs' coverage widened by its width.
// Without a readable font it draws nothing and says so once.
class TextRasteriser {
  public:
    struct Face;  // one font file and its metrics

    TextRasteriser(const std::string& regularFile, const std::string& boldFile);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    bool available() const { return faces_[0] != nullptr; }
    Bitmap Render(const std::string& markup, const TextStyle& style);

  private:
    struct Glyph {
        int width = 0, height = 0, left = 0, top = 0;  // coverage box relative to the pen
        float advance = 0;
        std::vector<std::uint8_t> coverage;
    };
    Face* FaceOf(bool bold) const { return faces_[bold && faces_[1] ? 1 : 0].get(); }
    const Glyph& GlyphOf(bool bold, int pixels, char32_t codepoint);
    // Calls place(glyph, x) for each glyph of `utf8` with its pen position (kerned) from `x`;
    // returns the pen position after the last.
    template <class Place>
    float Walk(bool bold, int pixels, const std::string& utf8, float x, Place place);
    float Measure(bool bold, int pixels, const std::string& utf8);
    int LineHeight(bool bold, int pixels) const;
    int Ascent(bool bold, int pixels) const;
    // Adds the glyphs' coverage of `utf8` at pen (x, baseline) into `mask` (width × height).
    void Stamp(std::vector<std::uint8_t>& mask, int width, int height, bool bold, int pixels,
               const std::string& utf8, float x, int baseline);

    std::unique_ptr<Face> faces_[2];
    std::map<std::tuple<bool, int, char32_t>, Glyph> glyphs_;
};

}  // namespace Toffola::Platform
