#pragma once

#include <memory>
#include <string>

namespace Toffola::Platform {
class Engine;
class TextRasteriser;
class WebRenderer;
}  // namespace Toffola::Platform

namespace Toffola::Scenes {
class GameArt;
}

namespace Toffola::Web {

// The game in the page: the engine on the browser's clock with the web devices, the game's art,
// and the sign-in scene against the server the page came from. The page calls Frame once per
// animation frame. Published in Instance while it exists.
class WebGame {
  public:
    static inline WebGame* Instance = nullptr;

    // `server`: the page's own address ("http://host:port/"); `localSettings`: the settings
    // record the server hands the page for a local set-up (its shared secret), empty for none.
    WebGame(const std::string& server, const std::string& localSettings, int width, int height);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    void Frame();
    void Resize(int width, int height);
    // The page is hidden or shown again: the game pauses and the store is written.
    void SetHidden(bool hidden);

    Platform::Engine& engine() { return *engine_; }

  private:
    std::unique_ptr<Platform::TextRasteriser> text_;
    std::unique_ptr<Scenes::GameArt> art_;
    std::unique_ptr<Platform::Engine> engine_;
    Platform::WebRenderer* renderer_ = nullptr;
};

}  // namespace Toffola::Web
