/*
 * Plays a replay on screen with a small control loop around ReplayPlayer. The window's input
 * device is taken from the engine and wrapped, so real keys end up in a private state that the
 * loop asks, while the player injects the recorded input directly. Each pass updates the banner,
 * then either runs a frame or waits, and then acts on the keys. The keys are read by the frame
 * itself while playing and by the loop while waiting.
 */
#include "app/ReplayWindow.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "app/ReplayPlayer.h"
#include "app/TickClock.h"
#include "platform/core/Engine.h"
#include "platform/core/IInputDevice.h"
#include "platform/core/IRenderer.h"
#include "platform/core/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/GameArt.h"

namespace Toffola::App {

namespace {

using Platform::KeyCode;

// Takes the window's events for the controls: the game sees none of them.
class Controls final : public Platform::IInputDevice {
  public:
    explicit Controls(std::unique_ptr<Platform::IInputDevice> window)
        : window_(std::move(window)) {}
    // The engine's own input state is ignored on purpose; filling it would mix real input into the
    // replay.
    void Pump(Platform::InputState&) override { Read(); }
    // Reads the window's events (also while no frame runs).
    void Read() {
        // Without a window device no key is ever pressed. What one Read finds stays the answer of
        // Pressed until the next.
        if (window_) window_->Pump(state_);
        state_.BeginFrame();
    }
    bool Pressed(KeyCode key) const { return state_.keyDown(key); }

  private:
    std::unique_ptr<Platform::IInputDevice> window_;
    Platform::InputState state_;
};

Platform::Text* Banner(const Scenes::GameArt* art) {
    auto* canvas = Platform::UIBuilder::CreateCanvas("ReplayBanner", 100);
    auto* panel = Platform::UIBuilder::CreateImage(
        "Panel", canvas->gameObject(), art ? art->Get("panel") : nullptr,
        Platform::Image::Type::Sliced, Platform::Color(1, 1, 1, 0.92f));
    // The banner must not catch the clicks the replay injects.
    panel->raycastTarget = false;
    // Between the level's cards and the board, over neither.
    Platform::UIBuilder::Place(panel, {0.5f, 1}, {700, 84}, {0, -214});
    auto* text = Platform::UIBuilder::CreateText("Text", panel->gameObject(), "", 26,
                                                 Platform::Color::FromBytes(74, 46, 34));
    text->raycastTarget = false;
    text->bold = true;
    return text;
}

}  // namespace

int ReplayWindow::Run(Platform::Engine& engine, TickClock& clock, const Replay& replay,
                      const Scenes::GameArt* art, const Options& options) {
    Platform::Text* banner = Banner(art);
    // The engine owns the device; this pointer is only for asking it, and is good as long as the
    // engine keeps the device. It is not swapped back when Run returns.
    auto* controls = new Controls(engine.TakeInputDevice());
    engine.SetInputDevice(std::unique_ptr<Platform::IInputDevice>(controls));
    // The text is never empty, so the player takes a script's step as failed and playback ends
    // there.
    ReplayPlayer player(engine, clock, replay, [](const Replay::Step& step) {
        return "a script's " + std::string(step.kind == Replay::Kind::Prefs ? "prefs" : "step") +
               " plays only in toffola sim --replay";
    });
    // Pausing at 0 has to be settled before the loop, which compares only after a frame was run.
    bool paused = options.pauseAt == 0;
    bool more = true;
    auto show = [&] {
        banner->text = std::string(paused ? "PAUSED"
                                   : more ? "REPLAY"
                                          : "REPLAY ENDED") +
                       "  frame " + std::to_string(player.frame()) + " / " +
                       std::to_string(player.frames()) +
                       "\n<size=20>Space: play / pause   Right: one frame   Esc: quit</size>";
    };
    while (!engine.quitRequested()) {
        show();
        if (paused || !more) {
            if (options.returnWhenPaused) break;
            // No frame runs here, so the events and the picture need their own turn; the sleep
            // keeps the wait from using a whole core.
            controls->Read();
            engine.renderer().Render();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        } else {
            more = player.Next();
            clock.PaceFrame(clock.tick());
            // With pauseAt 100 the hundredth frame is run and then it pauses. After Space the next
            // comparison sees 101, so it doesn't stop there again.
            if (player.frame() == options.pauseAt) paused = true;
        }
        if (controls->Pressed(KeyCode::Escape)) break;
        if (controls->Pressed(KeyCode::Space)) paused = !paused;
        const bool step = controls->Pressed(KeyCode::RightArrow) || controls->Pressed(KeyCode::N);
        // Space is handled first, so Space and Right together while playing pause and also step
        // one frame.
        if (paused && more && step) {
            more = player.Next();
            show();
        }
    }
    if (!player.error().empty())
        std::cerr << "replay: frame " << player.frame() << ": " << player.error() << std::endl;
    // Leaves the banner with the final state, also after leaving the loop by a break.
    show();
    return player.error().empty() ? 0 : 4;
}

}  // namespace Toffola::App
