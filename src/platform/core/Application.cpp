/*
 * Forwards the game's program-wide requests to the current engine, and falls back to a default or
 * does nothing when there is none. Links are separate from the engine: the opener and the last URL
 * live in one static state that outlasts any engine.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Toffola::Platform {
namespace {

struct UrlState {
    std::function<void(const std::string&)> opener;
    std::string last;
};

// Created on first use, so an opener can be set before an engine exists.
UrlState& Urls() {
    static UrlState state;
    return state;
}

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, without scanning the rest.
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

bool Application::isPlaying() {
    Engine* e = Engine::Current();
    return e && !e->quitRequested();
}

int Application::targetFrameRate() {
    Engine* e = Engine::Current();
    return e ? e->targetFrameRate() : 60;
}

void Application::SetTargetFrameRate(int fps) {
    if (Engine* e = Engine::Current()) e->SetTargetFrameRate(fps);
}

void Application::OpenURL(const std::string& url) {
    // The opener may hand the text to the desktop: only web and mail links go there.
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://") &&
        !StartsWith(url, "mailto:")) {
        Log::Error("OpenURL: refused a link that is not http, https or mailto");
        return;
    }
    UrlState& s = Urls();
    // Recorded before the opener runs, so it is kept even if there is no opener or it throws.
    s.last = url;
    if (s.opener) s.opener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Urls().opener = std::move(opener);
}

const std::string& Application::lastOpenedUrl() {
    return Urls().last;
}

}  // namespace Toffola::Platform
