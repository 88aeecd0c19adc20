#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Toffola::Platform {

// The fonts the game draws text with: DejaVu Sans (regular and bold), found on the system at
// run time. Fonts are opened once per (weight, size, outline) and kept. When no font file is
// found the library says so once, naming the package that provides it, and draws no text.
class FontLibrary {
  public:
    // `searchDirs` overrides the usual system folders (tests use it); empty means the defaults.
    explicit FontLibrary(std::vector<std::string> searchDirs = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool available() const { return !regularPath_.empty(); }
    const std::string& regularPath() const { return regularPath_; }
    // A font of that pixel size (clamped to 4..400); nullptr when none is available.
    TTF_Font* Get(bool bold, int size, int outline = 0);

    // Folders searched for DejaVuSans.ttf when none are given.
    static std::vector<std::string> DefaultSearchDirs();

  private:
    std::string regularPath_;
    std::string boldPath_;
    bool ttfReady_ = false;
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
};

}  // namespace Toffola::Platform
