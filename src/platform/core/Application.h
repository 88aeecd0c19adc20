#pragma once

#include <functional>
#include <string>

namespace Toffola::Platform {

// The running program as the game sees it (acts on the current engine).
class Application {
  public:
    // OnApplicationQuit on live behaviours, then the frame loop ends.
    static void Quit();
    static bool isPlaying();
    static int targetFrameRate();
    // <= 0 means the default (60).
    static void SetTargetFrameRate(int fps);

    // Hands the URL to the opener (the window sets one that asks the desktop; the default only
    // remembers it). Nothing but http, https and mailto URLs is passed on; others are refused
    // with an error.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // The last URL passed on (for tests and headless runs).
    static const std::string& lastOpenedUrl();
};

}  // namespace Toffola::Platform
