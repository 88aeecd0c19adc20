/*
 * Waits in each frame for the HTTP requests in flight, then limits how many replies one second of
 * real time may bring. The stall flag and the reply window carry over between frames. AccountsIdle
 * reads the same client's count to tell whether only background requests are left.
 */
#include "app/SimRequestPump.h"

#include <thread>

#include "accounts/kt_DataBase.h"
#include "accounts/kt_Portalis.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/WebClient.h"

namespace Toffola::App {

void SimRequestPump::AttachTo(Platform::Engine& engine) {
    engine.AddPhaseHook(Platform::FramePhase::Platform, [this] { Pump(); });
}

void SimRequestPump::Pump() {
    using Clock = std::chrono::steady_clock;
    auto& client = Platform::WebClient::Instance();
    const std::size_t before = client.inFlight();
    client.Pump();
    // A reply ends the stall, so the loop below waits in full again; while stalled it is skipped.
    if (client.inFlight() < before) stalled_ = false;
    while (!stalled_ && client.inFlight() > 0)
        if (!client.PumpFor(kStallMs)) stalled_ = true;
    // A reply later than the bound: game time goes on at the pace of real time until it comes.
    if (stalled_ && client.inFlight() > 0 &&
        client.PumpFor(static_cast<int>(Platform::Time::unscaledDeltaTime() * 1000)))
        stalled_ = false;
    // Nothing is started while pumping: what left the client was answered.
    windowReplies_ += static_cast<int>(before - client.inFlight());
    const auto now = Clock::now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        windowReplies_ = 0;
    } else if (windowReplies_ >= kRepliesPerSecond) {
        // With 400 replies counted 0.3 s into the window, this sleeps the other 0.7 s.
        std::this_thread::sleep_until(windowStart_ + std::chrono::seconds(1));
        windowStart_ = Clock::now();
        windowReplies_ = 0;
    }
}

}  // namespace Toffola::App

namespace Toffola::App {

bool SimRequestPump::AccountsIdle() {
    std::size_t background = 0;
    if (const auto* portalis = Accounts::kt_Portalis::Instance) {
        if (portalis->busy()) return false;
        if (portalis->refreshing()) ++background;
    }
    if (const auto* db = Accounts::kt_DataBase::Instance; db && db->isRunning) ++background;
    // With both background tasks running, two requests in flight still count as idle and a third
    // does not.
    return Platform::WebClient::Instance().inFlight() <= background;
}

}  // namespace Toffola::App
