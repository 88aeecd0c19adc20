/*
 * Runs coroutine bodies on an engine that the test advances by hand, and checks in which frame and
 * in which order their steps happen. A test passes a body to StartCoroutine on a behaviour, which
 * runs it up to its first wait, and then RunFrame, RunFor or RunUntil makes the waits come due.
 * The bodies leave their trace in the fixture's journal or in captured counters and flags, which
 * the test compares with worked-out values. Other tests end routines early, by stopping,
 * deactivating, destroying or throwing, and then check what ran and what the engine still counts
 * as live.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/VirtualClock.h"
#include "platform/routines/Routine.h"
#include "tests/platform/support/Probe.h"

namespace Toffola::Platform {
namespace {

using Testing::Probe;
using Journal = std::vector<std::string>;

// Routines write "<tag>@<frame>" so a test reads both the order and the frame of each step.
class RoutineTest : public ::testing::Test {
  protected:
    Journal journal;  // outlives the engine: teardown hooks write to it
    Engine engine;
    // Members are initialised in declaration order, so the engine exists before this object is
    // created and added to it.
    Probe* host = GameObject::Create("Host")->AddComponent<Probe>(nullptr, "");

    // The frame number is read at the call, so a step that runs before any RunFrame is written
    // with "@0".
    void Mark(const std::string& tag) {
        journal.push_back(tag + "@" + std::to_string(Time::frameCount()));
    }
};

// A local object whose destructor proves the frame was destroyed.
struct Sentinel {
    // Points outside the coroutine frame, so the flag can still be read once the frame and this
    // object are gone.
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

TEST_F(RoutineTest, FirstStepRunsBeforeStartCoroutineReturns) {
    // The lambda has a name because the coroutine reaches its captures through the closure object,
    // not through its own frame. Written inline in the StartCoroutine call, the closure would be
    // gone when the second Mark runs.
    auto body = [this]() -> Routine {
        Mark("first");
        co_await NextFrame{};
        Mark("second");
    };
    RoutineHandle h = host->StartCoroutine(body());
    EXPECT_EQ(journal, (Journal{"first@0"}));
    EXPECT_TRUE(h.running());
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"first@0", "second@1"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, WaitsStartedInOneFrameResumeInTheDocumentedOrder) {
    // Frame time equal to the physics step: every frame runs exactly one step.
    Engine e(std::make_unique<VirtualClock>(0.02));
    // Created after the second engine, so it belongs to that one and is updated by e.RunFrame().
    Probe* p = GameObject::Create("P")->AddComponent<Probe>(nullptr, "");
    auto waitFixed = [this]() -> Routine {
        co_await WaitForFixedUpdate{};
        Mark("fixed");
    };
    auto waitNext = [this]() -> Routine {
        co_await NextFrame{};
        Mark("next");
    };
    auto waitEnd = [this]() -> Routine {
        co_await WaitForEndOfFrame{};
        Mark("end");
    };
    int updates = 0;
    p->onUpdate = [&](Probe& self) {
        // Only the first update starts the waits. Without this guard the second frame would start
        // three more, and its end would add "end@2" to the journal.
        if (++updates != 1) return;
        // Started in the order next, fixed, end, which differs from the expected order, so the
        // result can't come from the start order alone. The update of frame 1 comes after that
        // frame's physics step, so the fixed wait has to go on to frame 2, while the end of frame
        // 1 is still ahead.
        self.StartCoroutine(waitNext());
        self.StartCoroutine(waitFixed());
        self.StartCoroutine(waitEnd());
    };
    e.RunFrame();
    e.RunFrame();
    EXPECT_EQ(journal, (Journal{"end@1", "fixed@2", "next@2"}));
}

TEST_F(RoutineTest, WaitForSecondsResumesAtOrAfterAndFollowsTimeScale) {
    // A negative value means "not resumed yet"; the RunUntil conditions below rely on it, so it is
    // reset before each new start.
    double resumedAt = -1;
    auto body = [&]() -> Routine {
        co_await WaitForSeconds(0.3f);
        resumedAt = Time::timeAsDouble();
    };
    engine.RunFrame();
    double started = Time::timeAsDouble();
    std::int64_t startFrame = Time::frameCount();
    host->StartCoroutine(body());
    engine.RunUntil([&] { return resumedAt >= 0; }, 2.0);
    EXPECT_EQ(Time::frameCount() - startFrame, 18);  // 0.3 s at 60 frames a second
    // The small tolerance absorbs floating-point rounding in the summed frame times. The upper
    // bound allows less than one whole frame of delay.
    EXPECT_GE(resumedAt - started, 0.3 - 1e-9);
    EXPECT_LT(resumedAt - started, 0.3 + 1.0 / 60);

    // Half speed: twice the frames; stopped time: never.
    resumedAt = -1;
    Time::SetTimeScale(0.5f);
    // At half speed a frame adds 1/120 s of scaled time, so 0.3 s takes 0.3 * 120 = 36 frames,
    // well within the 2 s limit.
    startFrame = Time::frameCount();
    host->StartCoroutine(body());
    engine.RunUntil([&] { return resumedAt >= 0; }, 2.0);
    EXPECT_EQ(Time::frameCount() - startFrame, 36);
    resumedAt = -1;
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(body());
    // RunFor still ends with the time scale at zero, because it doesn't measure its span in scaled
    // time. RunUntil would have nothing to wait for here.
    engine.RunFor(2.0);
    EXPECT_LT(resumedAt, 0);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    bool done = false;
    auto body = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        done = true;
    };
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(body());
    // Stops just short of the 0.5 s, so the wait must still be pending; the next 0.02 s completes
    // it.
    engine.RunFor(0.48);
    EXPECT_FALSE(done);
    engine.RunFor(0.02);
    EXPECT_TRUE(done);
}

// Whether co_await takes W as it stands (a temporary when W is not a reference).
template <class W>
concept Awaitable = requires(Routine::promise_type& p, W&& w) {
    // Forwarding keeps the distinction the checks need: a plain W arrives as an rvalue, like a
    // temporary, while W& collapses to an lvalue, like a named wait.
    p.await_transform(std::forward<W>(w));
};

// Counts its live copies: a copy destroyed twice drives the count below zero.
struct Counted {
    int* live;
    explicit Counted(int* l) : live(l) { ++*live; }
    Counted(const Counted& o) : live(o.live) { ++*live; }
    ~Counted() { --*live; }
    // Assignment would point this copy at another counter without correcting either count.
    Counted& operator=(const Counted&) = delete;
};

// GCC 12 destroys the temporaries of a co_await expression twice, so a wait that owns its
// predicate's captures must be named; one of plain captures may stay a temporary.
TEST_F(RoutineTest, OwningConditionWaitsAreNamedAndKeepTheirCapturesIntact) {
    int live = 0;
    GameObject* other = GameObject::Create("Other");
    Ref<GameObject> target(other);
    // Building the capture sets live to 1. Every further copy of the lambda, such as the one
    // inside a wait, adds one that must be taken off again exactly once.
    auto owning = [target, c = Counted(&live)] { return !target; };
    auto plain = [this] { return journal.empty(); };
    // A temporary is refused for the counted capture and for the default predicate type. The same
    // owning wait passes as an lvalue, and a lambda that captures just a pointer passes as a
    // temporary.
    static_assert(!Awaitable<WaitUntil<decltype(owning)>>);
    static_assert(!Awaitable<WaitWhile<>>);
    static_assert(Awaitable<WaitUntil<decltype(owning)>&>);
    static_assert(Awaitable<WaitWhile<decltype(plain)>>);

    auto body = [&]() -> Routine {
        WaitUntil gone(owning);
        co_await gone;
        Mark("gone");
        // The condition is false whatever the target is, so this wait ends at its first test, one
        // frame after it began. What matters is that the predicate holds a Ref of its own.
        WaitWhile<> held([target] { return target == nullptr && false; });
        co_await held;
        Mark("after");
    };
    host->StartCoroutine(body());
    engine.RunFrame();
    EXPECT_TRUE(journal.empty());
    // The object survives the wait's test in frame 2 and goes at that frame's end, so frame 3 is
    // the first to see it gone and frame 4 ends the second wait.
    Object::Destroy(other);
    engine.RunFrame();  // destroyed at the end of this frame
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"gone@3", "after@4"}));
    EXPECT_EQ(live, 1);  // only `owning`'s own copy is left
}

TEST_F(RoutineTest, ConditionWaitsAreTestedOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool flag = true;  // already true: still waits for the next frame
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++tests;
            return flag;
        });
        Mark("until");
        // The second wait starts in frame 1 and is tested from frame 2 on. It holds through frames
        // 2 and 3, and ends in frame 4, after the test clears the flag.
        flag = true;
        co_await WaitWhile([&] { return flag; });
        Mark("while");
    };
    host->StartCoroutine(body());
    EXPECT_EQ(tests, 0);
    engine.RunFrame();
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(journal, (Journal{"until@1"}));
    engine.RunFrame();
    engine.RunFrame();
    flag = false;
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"until@1", "while@4"}));
}

struct Countdown : CustomYieldInstruction {
    int left;
    explicit Countdown(int n) : left(n) {}
    // Each call counts down, so the result is right only if it is asked once a frame. From 3 the
    // calls leave 2, 1 and 0, and the third one ends the wait.
    bool keepWaiting() override { return --left > 0; }
};

// Not derived from anything: the shape alone makes it awaitable.
struct Flag {
    bool* done;
    bool keepWaiting() const { return !*done; }
};

// Awaits a derived temporary, a named plain struct and a shared pointer in turn. The request is
// done before frame 5, which ends the second wait; the third starts in that same frame with its
// condition already met, yet is first tested in frame 6.
TEST_F(RoutineTest, CustomWaitsOfAnyShape) {
    bool requestDone = false;
    auto body = [&]() -> Routine {
        co_await Countdown(3);
        Mark("custom");
        Flag f{&requestDone};
        co_await f;
        Mark("flag");
        auto shared = std::make_shared<Flag>(Flag{&requestDone});
        co_await shared;
        Mark("shared");
    };
    host->StartCoroutine(body());
    engine.RunFor(3.0 / 60);
    EXPECT_EQ(journal, (Journal{"custom@3"}));
    engine.RunFrame();
    requestDone = true;
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"custom@3", "flag@5", "shared@6"}));
}

TEST_F(RoutineTest, NestedRoutinesRunAtOnceAndResumeTheirCaller) {
    // The tag is taken by value, so the coroutine frame owns the string it still needs after the
    // wait.
    auto inner = [this](std::string tag) -> Routine {
        Mark(tag + ".in");
        co_await NextFrame{};
        Mark(tag + ".out");
    };
    auto instant = [this]() -> Routine {
        Mark("instant");
        // This keyword is what makes the body a coroutine. With no wait in it, the routine
        // finishes inside its caller's step and costs no frame.
        co_return;
    };
    auto outer = [&]() -> Routine {
        Mark("outer");
        co_await inner("a");
        co_await instant();
        Mark("after");
        co_await inner("b");
        Mark("done");
    };
    host->StartCoroutine(outer());
    EXPECT_EQ(journal, (Journal{"outer@0", "a.in@0"}));
    engine.RunFrame();
    engine.RunFrame();
    // Only the NextFrame waits cost a frame. In frame 1 the first inner routine ends, its caller
    // goes on at once, runs the instant one and enters the second inner routine, all before the
    // frame is over.
    EXPECT_EQ(journal, (Journal{"outer@0", "a.in@0", "a.out@1", "instant@1", "after@1", "b.in@1",
                                "b.out@2", "done@2"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    auto slow = [this]() -> Routine {
        co_await WaitForSeconds(0.1f);
        Mark("slow");
    };
    auto waiter = [&]() -> Routine {
        // The awaited routine is started on its own here, not nested, so the waiter polls its
        // handle. The 0.1 s are 6 frames at 60 a second, and both entries fall in frame 6.
        RoutineHandle h = host->StartCoroutine(slow());
        co_await h;
        Mark("waiter");
    };
    host->StartCoroutine(waiter());
    engine.RunFor(0.2);
    // An assertion, not an expectation, because the lines below index the journal and must not run
    // on a shorter one.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "slow@6");
    EXPECT_EQ(journal[1], "waiter@6");  // polled waits are tested after the timed ones
}

TEST_F(RoutineTest, StoppedRoutinesAreDestroyedNeverResumed) {
    bool innerGone = false, outerGone = false;
    int resumed = 0;
    auto inner = [&]() -> Routine {
        Sentinel s{&innerGone};
        co_await NextFrame{};
        ++resumed;
    };
    auto outer = [&]() -> Routine {
        Sentinel s{&outerGone};
        co_await inner();
        ++resumed;
    };
    RoutineHandle h = host->StartCoroutine(outer());
    // Both routines are suspended here, the outer one inside its await of the inner. Stopping the
    // outer handle destroys the whole chain at once, before any frame runs, so both sentinels have
    // already fired.
    host->StopCoroutine(h);
    EXPECT_TRUE(innerGone);
    EXPECT_TRUE(outerGone);
    engine.RunFor(0.1);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    int ticks = 0;
    auto loop = [&]() -> Routine {
        // Never ends by itself, so a tick count that stands still shows that the routine was
        // stopped, not that it finished.
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    host->StartCoroutine(loop());
    engine.RunFrame();
    EXPECT_EQ(ticks, 1);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);  // routines do not come back
    engine.RunFor(0.1);
    EXPECT_EQ(ticks, 1);

    host->StartCoroutine(loop());
    host->SetEnabled(false);  // disabling alone does not stop them
    engine.RunFrame();
    EXPECT_EQ(ticks, 2);
    Object::Destroy(host->gameObject());
    engine.RunFrame();
    EXPECT_EQ(engine.routines().liveCount(), 0u);
    engine.RunFrame();
    EXPECT_EQ(ticks, 3);  // resumed in the frame of the destroy, before its end
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnObjectEndsAtItsNextWait) {
    int after = 0;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        // The routine is executing at this point, and a coroutine may be destroyed only while
        // suspended. Its end therefore waits for the next co_await, which it never gets past: the
        // counter stops at 1.
        host->gameObject()->SetActive(false);
        ++after;  // the step goes on to the next wait
        co_await NextFrame{};
        ++after;
    };
    host->StartCoroutine(body());
    engine.RunFor(0.1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, RefHeldAcrossAWaitSeesTheTargetDestroyed) {
    Ref<GameObject> target(GameObject::Create("Target"));
    bool sawGone = false;
    auto body = [&]() -> Routine {
        // This copy lives in the coroutine frame and is made during StartCoroutine, before the
        // Destroy call. After the wait it tests false, where a raw pointer would dangle.
        Ref<GameObject> t = target;
        co_await WaitForSeconds(0.1f);
        sawGone = !t;
    };
    host->StartCoroutine(body());
    Object::Destroy(target.Get());
    engine.RunFor(0.2);
    EXPECT_TRUE(sawGone);
}

TEST_F(RoutineTest, ThrowingBodyIsLoggedAndEndsOnlyItsRoutine) {
    LogCapture log;
    int other = 0;
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    };
    auto badNested = [&]() -> Routine {
        co_await bad();
        ++other;  // never: the chain ends
    };
    auto good = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++other;
        }
    };
    auto badPredicate = []() -> Routine {
        // The exception comes from the engine's test of the condition, not from a step of the
        // body, and must end just this routine as well.
        co_await WaitUntil([]() -> bool { throw std::runtime_error("predicate broke"); });
    };
    host->StartCoroutine(badNested());
    host->StartCoroutine(good());
    host->StartCoroutine(badPredicate());
    engine.RunFor(3.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine broke"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "predicate broke"));
    // One count for each of the three frames from the good routine. A fourth would mean that the
    // caller of the throwing routine had gone on.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(engine.routines().liveCount(), 1u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    LogCapture log;
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    host->gameObject()->SetActive(false);
    // The argument is evaluated before StartCoroutine can refuse it, so the untouched flag also
    // shows that creating a Routine runs none of its body.
    RoutineHandle h = host->StartCoroutine(body());
    EXPECT_FALSE(h.valid());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is inactive"));
}

TEST_F(RoutineTest, StopAllLeavesOtherBehavioursAlone) {
    Probe* other = GameObject::Create("Other")->AddComponent<Probe>(nullptr, "");
    int mine = 0, theirs = 0;
    // The coroutine frame keeps the reference, not a copy, so the counters must outlive the
    // routines' last resume.
    auto count = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    };
    host->StartCoroutine(count(mine));
    host->StartCoroutine(count(mine));
    other->StartCoroutine(count(theirs));
    RoutineHandle foreign = other->StartCoroutine(count(theirs));
    host->StopCoroutine(foreign);  // not host's: ignored
    engine.RunFrame();
    host->StopAllCoroutines();
    engine.RunFrame();
    // Two routines ran for one frame before the stop. The other behaviour's two ran for both
    // frames, giving 4; had the foreign handle been stopped, it would be 2.
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 4);
}

// Frames are recycled: routines of two frame sizes, started and ended round after round while
// others of their sizes still wait, each keep their own locals across the waits.
TEST_F(RoutineTest, RecycledFramesKeepEveryRoutinesLocals) {
    auto small = [this](int id, int frames) -> Routine {
        const int mine = id;
        for (int f = 0; f < frames; ++f)
            co_await NextFrame{};
        Mark("s" + std::to_string(mine));
    };
    auto large = [this](int id, int frames) -> Routine {
        // The array is used after the waits, so it has to be stored in the coroutine frame, which
        // makes this frame much larger than the small routine's.
        std::array<int, 64> mine{};
        mine.fill(id);
        for (int f = 0; f < frames; ++f)
            co_await NextFrame{};
        // One overwritten element is enough to change the tag to "broken l", which then fails the
        // journal comparison.
        const bool intact = std::all_of(mine.begin(), mine.end(), [&](int v) { return v == id; });
        Mark((intact ? "l" : "broken l") + std::to_string(id));
    };
    Journal expected;
    for (int round = 0; round < 3; ++round) {
        journal.clear();
        expected.clear();
        for (int i = 0; i < 4; ++i) {
            const int id = round * 10 + i;
            // Even i waits one frame and odd i two, so half of the routines end while the other
            // half still hold their frames.
            host->StartCoroutine(small(id, 1 + i % 2));
            host->StartCoroutine(large(id, 1 + i % 2));
        }
        engine.RunFrame();
        engine.RunFrame();
        // Rebuilds the order by hand: i = 0 and 2 end in the round's first frame, 1 and 3 in its
        // second. The frame count runs on between rounds, so round 1 starts with "s10@3", "l10@3"
        // and ends with "l13@4".
        for (int frame : {1, 2})
            for (int i = frame - 1; i < 4; i += 2) {
                const int id = round * 10 + i;
                expected.push_back("s" + std::to_string(id) + "@" +
                                   std::to_string(round * 2 + frame));
                expected.push_back("l" + std::to_string(id) + "@" +
                                   std::to_string(round * 2 + frame));
            }
        EXPECT_EQ(journal, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace Toffola::Platform
