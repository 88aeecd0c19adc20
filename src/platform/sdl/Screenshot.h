#pragma once

#include <string>

#include "platform/draw/Bitmap.h"

namespace Toffola::Platform {

class Engine;

// Pictures of the current frame.
class Screenshot {
  public:
    // The engine's frame as the window draws it; empty (and logged) when the engine has no
    // window renderer.
    static Bitmap Capture(Engine& engine);
    // Captures and writes a PNG file; false (and logged) on failure.
    static bool Write(Engine& engine, const std::string& path);
};

}  // namespace Toffola::Platform
