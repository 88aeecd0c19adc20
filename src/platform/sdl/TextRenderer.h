#pragma once

#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/draw/TextStyle.h"
#include "platform/sdl/FontLibrary.h"

namespace Toffola::Platform {

// Lays out rich text (see RichText) in lines, wrapping at spaces, and draws it into an image
// just large enough to hold it.
class TextRenderer {
  public:
    explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

    // An empty image when there is nothing to draw or no font.
    Bitmap Render(const std::string& markup, const TextStyle& style);

  private:
    FontLibrary& fonts_;
};

}  // namespace Toffola::Platform
