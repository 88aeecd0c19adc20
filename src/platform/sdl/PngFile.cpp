/*
 * Moves pictures between the engine's bitmaps and PNG files as 32-bit RGBA, reporting failure only
 * through an empty image or false.
 */
#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>

namespace Toffola::Platform {

bool PngFile::Write(const Bitmap& image, const std::string& path) {
    if (image.empty()) return false;
    // The surface borrows the image's pixels instead of copying them, so the image must outlive it
    // and SDL_FreeSurface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.data()), image.width(), image.height(), 32, image.pitch(),
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

Bitmap PngFile::Read(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return {};
    Bitmap image(rgba->w, rgba->h);
    // Copied row by row because SDL may pad its rows, so the two pitches can differ.
    for (int y = 0; y < rgba->h; ++y)
        SDL_memcpy(
            image.data() + static_cast<std::size_t>(y) * image.pitch(),
            static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(image.pitch()));
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace Toffola::Platform
