/*
 * Checks delayed and repeating calls on a behaviour, and the delivery of animation events to an
 * object. The invoke tests share a callback that notes the number of the frame it runs in, so
 * timing is compared as frame numbers at 60 frames a second. Calls are requested on the host, fire
 * while the engine runs frames, and end by running out, by CancelInvoke or with the host's object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "tests/platform/support/Probe.h"

namespace Toffola::Platform {
namespace {

using Testing::Probe;

class InvokeTest : public ::testing::Test {
  protected:
    Engine engine;
    // Members are initialised in the order they are declared, so the engine already exists when
    // this object is created in it.
    Probe* host = GameObject::Create("Host")->AddComponent<Probe>(nullptr, "");
    std::vector<std::int64_t> frames;  // frame of each call
    std::function<void()> record = [this] { frames.push_back(Time::frameCount()); };
};

TEST_F(InvokeTest, DelayedCallRunsOnceAtOrAfterItsTime) {
    // A call by name needs its function registered first; an unknown name is refused with an
    // error, as a later test shows.
    host->RegisterInvokable("ClearDrag", record);
    host->Invoke("ClearDrag", 0.3f);
    EXPECT_TRUE(host->IsInvoking("ClearDrag"));
    engine.RunFor(1.0);
    // 0.3 s at 60 frames a second is frame 18, and no second entry follows in the rest of the
    // second.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{18}));
    EXPECT_FALSE(host->IsInvoking("ClearDrag"));

    frames.clear();
    host->Invoke(record, 0.0f);  // next frame, never the current one
    engine.RunFrame();
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(InvokeTest, RepeatingCallsKeepTheirPeriodAndCancel) {
    host->InvokeRepeating(record, 0.1f, 0.25f, "tick");
    engine.RunFor(1.0);
    // 0.1, 0.35, 0.6, 0.85 s at 60 frames a second.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{6, 21, 36, 51}));
    host->CancelInvoke("tick");
    EXPECT_FALSE(host->IsInvoking());
    engine.RunFor(1.0);
    EXPECT_EQ(frames.size(), 4u);

    // A period shorter than a frame catches up within the frame.
    frames.clear();
    host->InvokeRepeating(record, 0.0f, 0.005f);
    engine.RunFor(0.1);
    // 0.1 s holds 20 periods of 0.005 s but only 6 frames, so several calls share a frame. The
    // tolerance covers the calls at either end of the run.
    EXPECT_NEAR(static_cast<double>(frames.size()), 20.0, 4.0);
    host->CancelInvoke();
}

TEST_F(InvokeTest, CallsEndWithTheirObjectButNotWithDeactivation) {
    host->InvokeRepeating(record, 0.0f, 0.1f, "tick");
    host->gameObject()->SetActive(false);
    engine.RunFor(0.25);
    EXPECT_EQ(frames.size(), 3u);  // 0, 0.1, 0.2 (the first one waits a frame)
    Object::Destroy(host->gameObject());
    // The destroy takes effect within this frame and a call may still fire in it, so the list is
    // cleared afterwards.
    engine.RunFrame();
    frames.clear();
    engine.RunFor(1.0);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(engine.invokes().pendingCount(), 0u);
}

// An unregistered name and a repeat rate of zero are both refused. A period of zero would never
// let the catching up within a frame come to an end.
TEST_F(InvokeTest, BadRequestsAreLoggedAndScheduleNothing) {
    LogCapture log;
    host->Invoke("Nope", 0.1f);
    host->InvokeRepeating(record, 0.0f, 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope couldn't be called"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "repeat rate"));
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(InvokeTest, CallThatCancelsItselfOrSchedulesMore) {
    int n = 0;
    host->InvokeRepeating(
        [&] {
            ++n;
            host->CancelInvoke("self");
            host->Invoke([&] { n += 10; }, 0.0f);
        },
        0.0f, 0.02f, "self");
    engine.RunFor(0.2);
    // One run of the repeating call adds 1 and the call it scheduled adds 10. A repeat that
    // survived its own cancel would add more over the 0.2 s.
    EXPECT_EQ(n, 11);
}

TEST(AnimationEventTest, ReachesLiveBehavioursOfTheObject) {
    std::vector<std::string> j;  // outlives the engine: teardown hooks write to it
    Engine engine;
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>(&j, "A");
    Probe* off = go->AddComponent<Probe>(&j, "B");
    off->SetEnabled(false);
    // Drops the entries written while the components were created and disabled, so just the event
    // remains.
    j.clear();
    go->SendAnimationEvent("Hit");
    EXPECT_EQ(j, (std::vector<std::string>{"A.Anim:Hit"}));
}

}  // namespace
}  // namespace Toffola::Platform
