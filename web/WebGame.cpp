/*
 * Builds the game for a browser page and passes the page's frame, resize and visibility events on
 * to it. The constructor sets the storage folders, creates the engine and hands it the web
 * devices, then applies the server settings, and opens the first scene last, when all of these are
 * in place. After that the engine advances only when Frame is called.
 */
#include "web/WebGame.h"

#include "accounts/kt_PortalisDataBase.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RealClock.h"
#include "platform/net/WebClient.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/web/TextRasteriser.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebInputDevice.h"
#include "platform/web/WebRenderer.h"
#include "scenes/GameArt.h"
#include "scenes/SceneCatalog.h"

namespace Toffola::Web {

using namespace Toffola::Platform;

WebGame::WebGame(const std::string& server, const std::string& localSettings, int width,
                 int height) {
    Instance = this;
    // The page's files are packed into the module's file system under these folders.
    Resources::SetRoot("/Resources");
    PlayerPrefs::SetDataDirectory("/toffola");
    text_ = std::make_unique<TextRasteriser>("/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf");
    engine_ = std::make_unique<Engine>(std::make_unique<RealClock>());
    auto renderer = std::make_unique<WebRenderer>(*text_);
    // Kept as a plain pointer for Resize, since the engine takes ownership two steps below. It is
    // valid only as long as engine_.
    renderer_ = renderer.get();
    renderer_->Resize(width, height);
    engine_->SetRenderer(std::move(renderer));
    engine_->SetInputDevice(std::make_unique<WebInputDevice>(height));
    engine_->SetAudioDevice(std::make_unique<WebAudioDevice>(SoundLibrary::GameClips()));
    WebClient::Instance().AttachTo(*engine_);
    art_ = std::make_unique<Scenes::GameArt>();
    Accounts::kt_PortalisDataBase::UseServer(server);
    if (!localSettings.empty()) {
        // With exceptions off, malformed text yields a discarded value, which is not an object. It
        // therefore ends in the warning below, as does valid JSON such as [1].
        auto record = nlohmann::json::parse(localSettings, nullptr, false);
        if (record.is_object()) {
            // The page talks to the server it came from, at the address the browser used (a
            // phone reaches it by the machine's network address, not the desktop's loopback).
            record.erase("PhpHostPath");
            Accounts::kt_PortalisDataBase::Apply(record,
                                                 *Accounts::kt_PortalisDataBase::Instance());
        } else {
            Log::Warning("The server's settings for the page are not a settings record");
        }
    }
    Scenes::SceneCatalog::OpenMain({art_.get(), nullptr, true});
}

// The flush follows Quit, so it includes preferences set while quitting. Instance is cleared only
// if it still points here, as a later WebGame would have replaced it.
WebGame::~WebGame() {
    engine_->Quit();
    PlayerPrefs::Flush();
    if (Instance == this) Instance = nullptr;
}

void WebGame::Frame() {
    engine_->RunFrame();
}

// The renderer and the input device each keep the canvas height, so both must be told.
void WebGame::Resize(int width, int height) {
    renderer_->Resize(width, height);
    if (WebInputDevice::Instance) WebInputDevice::Instance->SetCanvasHeight(height);
}

void WebGame::SetHidden(bool hidden) {
    engine_->SetPaused(hidden);
    // Written on hiding because a browser may discard a hidden page without running the
    // destructor.
    if (hidden) PlayerPrefs::Flush();
}

}  // namespace Toffola::Web
