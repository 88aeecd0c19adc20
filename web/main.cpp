// The web client's entry: the page (index.html, toffola-page.js) loads the module, then calls
// toffola_start with its address, the server's settings for it and the canvas size and forwards
// its events to the functions below.

#include <emscripten.h>

#include <string>

#include "platform/web/WebInputDevice.h"
#include "web/PageProbe.h"
#include "web/WebGame.h"

namespace {

using Toffola::Platform::WebInputDevice;
using Toffola::Web::PageProbe;
using Toffola::Web::WebGame;

// The probe's answer stays valid until the next call.
const char* Keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void toffola_start(const char* server, const char* settings, int width,
                                        int height) {
    if (WebGame::Instance) return;
    new WebGame(server, settings, width, height);  // lives as long as the page
}

// One frame; the page calls it on each animation frame (and at once after a tap's release).
EMSCRIPTEN_KEEPALIVE void toffola_frame() {
    if (WebGame::Instance) WebGame::Instance->Frame();
}

EMSCRIPTEN_KEEPALIVE void toffola_resize(int width, int height) {
    if (WebGame::Instance) WebGame::Instance->Resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void toffola_hidden(int hidden) {
    if (WebGame::Instance) WebGame::Instance->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void toffola_pointer(int kind, float x, float y) {
    if (WebInputDevice::Instance) WebInputDevice::Instance->Pointer(kind, x, y);
}

EMSCRIPTEN_KEEPALIVE void toffola_key(const char* key, int down) {
    if (WebInputDevice::Instance) WebInputDevice::Instance->Key(key, down != 0);
}

EMSCRIPTEN_KEEPALIVE void toffola_text(const char* utf8) {
    if (WebInputDevice::Instance) WebInputDevice::Instance->Text(utf8);
}

EMSCRIPTEN_KEEPALIVE const char* toffola_probe_state() {
    return Keep(PageProbe::State());
}

EMSCRIPTEN_KEEPALIVE const char* toffola_probe_locate(const char* path) {
    return Keep(PageProbe::Locate(path));
}

EMSCRIPTEN_KEEPALIVE const char* toffola_probe_text(const char* path) {
    return Keep(PageProbe::Text(path));
}

EMSCRIPTEN_KEEPALIVE const char* toffola_probe_square(int col, int row) {
    return Keep(PageProbe::Square(col, row));
}

EMSCRIPTEN_KEEPALIVE const char* toffola_probe_hint() {
    return Keep(PageProbe::Hint());
}

}  // extern "C"

int main() {
    // The page starts the game once its storage and sealed secrets are ready.
    return 0;
}
