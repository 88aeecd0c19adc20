#pragma once

#include <string>

#include "platform/draw/Bitmap.h"

namespace Toffola::Platform {

// PNG files of images (screenshots, test references), through SDL_image.
class PngFile {
  public:
    // False when it cannot (the caller says why).
    static bool Write(const Bitmap& image, const std::string& path);
    // An empty image when it cannot.
    static Bitmap Read(const std::string& path);
};

}  // namespace Toffola::Platform
