/*
 * Locates the DejaVu font files and hands out opened fonts from a cache. The constructor resolves
 * both paths and starts SDL_ttf; if either the regular font or the start-up fails, regularPath_ is
 * left empty, which makes Get return null. The library owns the fonts it returns, so callers must
 * not close them or use them after it is destroyed.
 */
#include "platform/sdl/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace {
// A file directly in one of the folders beats a deeper match in an earlier folder. Filesystem
// errors go to ec and count as not found instead of throwing.
std::string FindFile(const std::vector<std::string>& dirs, const std::string& name) {
    std::error_code ec;
    for (const std::string& dir : dirs) {
        std::filesystem::path direct = std::filesystem::path(dir) / name;
        if (std::filesystem::is_regular_file(direct, ec)) return direct.string();
    }
    // Some systems keep the fonts a level deeper (fonts/truetype/<family>/...).
    for (const std::string& dir : dirs) {
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Depth is 0 for the folder's own entries, so directories at depth 4 are not entered.
            if (it.depth() > 3) it.disable_recursion_pending();
            if (it->path().filename() == name) return it->path().string();
        }
    }
    return {};
}
}  // namespace

std::vector<std::string> FontLibrary::DefaultSearchDirs() {
    std::vector<std::string> dirs = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                     "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"))
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    // Last because it is the broadest, so the narrower folders are tried first.
    dirs.push_back("/usr/share/fonts");
    return dirs;
}

FontLibrary::FontLibrary(std::vector<std::string> searchDirs) {
    if (searchDirs.empty()) searchDirs = DefaultSearchDirs();
    regularPath_ = FindFile(searchDirs, "DejaVuSans.ttf");
    boldPath_ = FindFile(searchDirs, "DejaVuSans-Bold.ttf");
    // Without a bold file, bold text is drawn in the regular face.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) {
        Log::Error(
            "Font DejaVuSans.ttf not found: install the package fonts-dejavu-core; text is not "
            "drawn");
        return;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Text drawing is off: SDL_ttf could not start: ") + TTF_GetError());
        regularPath_.clear();
        return;
    }
    ttfReady_ = true;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit; null entries are sizes that failed to open.
    for (auto& [key, font] : fonts_)
        if (font != nullptr) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(bool bold, int size, int outline) {
    if (!available()) return nullptr;
    // Clamped before the key is made, so sizes 2 and 4 share one entry.
    size = std::clamp(size, 4, 400);
    auto key = std::make_tuple(bold, size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), size);
    if (font == nullptr) {
        // Remembered as missing, so a failing size is reported once, not every frame.
        Log::Error(std::string("Font could not be opened: ") + TTF_GetError());
        fonts_[key] = nullptr;
        return nullptr;
    }
    // The outline is state of the font object, which is why it is part of the key.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = font;
    return font;
}

}  // namespace Toffola::Platform
