/*
 * Checks the tween engine frame by frame: single tweens, easing curves, sequences, and what
 * happens when tweens are killed, paused or lose their target. Tweens are made through the static
 * Tweens functions, advance as the fixture's engine runs frames, and are steered afterwards
 * through the handles those functions return. The virtual clock gives frames of equal length, so a
 * duration becomes a frame count and positions can be compared exactly. Callbacks write to local
 * counters or lists, which show whether and when something ended. The last test runs with no
 * engine at all.
 */
#include "platform/animation/Tweens.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/VirtualClock.h"

namespace Toffola::Platform {
namespace {

// Frames of 1/64 s: every time in these tests is a sum of exact binary fractions.
constexpr double kFrame = 1.0 / 64.0;

// Each test gets its own engine with a clock that advances 1/64 s a frame, so 0.25 s is 16 frames,
// 0.5 s is 32 and 1 s is 64.
class TweenTest : public ::testing::Test {
  protected:
    Engine engine{std::make_unique<VirtualClock>(kFrame)};

    static Transform* MakeObject(const std::string& name) {
        return GameObject::Create(name)->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame();
    }
};

// The 1 s move takes 64 frames: after 32 it is half-way at (2, -1, 0), after 63 it is still
// running, and the 64th frame ends it. The exact comparison of the end position shows that the
// last step lands on the target rather than near it.
TEST_F(TweenTest, MoveEndsExactlyAtItsDurationAndCompletesOnce) {
    Frames(3);  // a tween made mid-run counts from the frame it was made in
    Transform* t = MakeObject("mover");
    const float madeAt = Time::time();
    int completed = 0;
    float completedAt = -1.0f;
    Tween tween = Tweens::Move(t, {4.0f, -2.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
        completedAt = Time::time();
    });

    Frames(32);
    EXPECT_EQ(t->position(), (Vector3{2.0f, -1.0f, 0.0f}));
    Frames(31);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_LT(t->position().x, 4.0f);

    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(completedAt - madeAt, 1.0f);
    EXPECT_EQ(t->position().x, 4.0f);
    EXPECT_EQ(t->position().y, -2.0f);
    EXPECT_FALSE(tween.IsActive());

    // More frames after the end must neither call the completion again nor leave the tween counted
    // as active.
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// All four tweens last 0.5 s, or 32 frames. Except for the spinner they keep the default ease, so
// they are checked at their end alone, where the curve no longer matters.
TEST_F(TweenTest, LocalMoveScaleAndRotateReachTheirEnds) {
    Transform* parent = MakeObject("parent");
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    // The child hangs under a parent whose scale changes in the same frames. Its local position
    // must reach (1, 2, 0) regardless, which a tween of the world position would not give.
    Transform* child = GameObject::Create("child", parent->gameObject())->transform();
    Transform* spinner = MakeObject("spinner");
    spinner->SetLocalRotation(350.0f);
    Transform* turner = MakeObject("turner");

    Tweens::LocalMove(child, {1.0f, 2.0f, 0.0f}, 0.5f);
    Tweens::Scale(parent, 2.0f, 0.5f);
    Tweens::Rotate(spinner, 10.0f, 0.5f).SetEase(Ease::Linear);  // the short way: +20 degrees
    // A target of 360 means a full turn in this mode. The short way from 0 to 360 would be no turn
    // at all, so the mode has to reach the tween for the final 360 to appear.
    Tweens::LocalRotate(turner, 360.0f, 0.5f, RotateMode::FastBeyond360);
    Frames(16);
    EXPECT_NEAR(spinner->rotation(), 360.0f, 1e-3f);  // half-way on the short path
    Frames(16);

    EXPECT_EQ(child->localPosition(), (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(parent->localScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    // The angle is not wrapped on the way, as the 360 at half-way shows, so the end may read 370
    // instead of 10. DeltaAngle treats the two as equal.
    EXPECT_NEAR(Mathf::DeltaAngle(spinner->rotation(), 10.0f), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(turner->localRotation(), 360.0f);
}

// One curve and its value at half time. The back curves leave the range 0 to 1 there, so the value
// is not a fraction of progress.
struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(TweenEaseTest, CurvesAtStartMiddleAndEnd) {
    // The values at one half follow from the formulas: InQuad is 0.5 squared, OutCubic is 1 -
    // 0.125, InSine is 1 - cos 45°, InExpo is 2 to the power -5. InBack mirrors OutBack: 1 -
    // 1.0876975 = -0.0876975.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},     {Ease::InSine, 0.29289322f}, {Ease::OutSine, 0.70710678f},
        {Ease::OutBack, 1.0876975f},  {Ease::InBack, -0.0876975f}, {Ease::InOutBack, 0.5f},
        {Ease::OutBounce, 0.765625f}, {Ease::InExpo, 0.03125f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(TweenEase::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(TweenEase::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_FLOAT_EQ(TweenEase::Evaluate(c.ease, 1.0f), 1.0f);
    }
    // Every curve starts at 0 and ends at 1, and the input is clamped.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop runs over the enum's numbers from 0 to InOutBounce, so a curve declared after
        // InOutBounce would not be covered. The trace prints the number of the curve that failed.
        SCOPED_TRACE(e);
        EXPECT_NEAR(TweenEase::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(TweenEase::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(TweenEase::Evaluate(static_cast<Ease>(e), 2.0f), 1.0f, 1e-6f);
    }
    // The in-out back curve overshoots below 0 early on.
    EXPECT_LT(TweenEase::Evaluate(Ease::InOutBack, 0.1f), 0.0f);
}

// Appended parts run one after another, and Join starts its tween together with the part appended
// before it. Without the prepended wait, a moves from 0 to 0.5 s with the scale beside it, the gap
// lasts until 0.75 s, b moves until 1.25 s and the callback follows. The 0.125 s in front shifts
// it all, which gives 1.375 s, or 88 frames.
TEST_F(TweenTest, SequenceAppendsJoinsAndTakesStartValuesWhenReached) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    std::vector<std::string> events;
    auto at = [&](const std::string& what) {
        // The returned callback outlives this call, so it holds its own copy of the text and
        // refers to the list in the test. The time is read when the callback fires, not when it is
        // made.
        return [&events, what] { events.push_back(what + "@" + std::to_string(Time::time())); };
    };

    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::Move(a, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(a, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .Append(Tweens::Move(b, {0.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).OnComplete(at("b")))
        .AppendCallback(at("callback"))
        .PrependInterval(0.125f);
    seq.OnComplete(at("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.375f);

    Frames(8);  // 0.125 s: the prepended interval
    EXPECT_EQ(a->position(), Vector3::zero());
    Frames(16);  // 0.375 s: the move half-way, the joined scale at its end
    EXPECT_EQ(a->position(), (Vector3{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(a->localScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    Frames(16);  // 0.625 s
    EXPECT_EQ(a->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    // b is moved by hand before the sequence reaches it: its tween starts from there.
    b->SetPosition({5.0f, 0.0f, 0.0f});
    Frames(16 + 16);  // 1.125 s: b half-way
    // b runs from 0.875 to 1.375 s, so 1.125 s is its middle. Half-way from (5, 0, 0) to (0, 1, 0)
    // is (2.5, 0.5, 0); a start value taken when the tween was made would give x = 0.
    EXPECT_EQ(b->position(), (Vector3{2.5f, 0.5f, 0.0f}));
    EXPECT_TRUE(events.empty());
    Frames(16);
    EXPECT_EQ(b->position(), (Vector3{0.0f, 1.0f, 0.0f}));
    // The three fall in the same frame, and their order is fixed: the tween's own completion, then
    // the callback appended after it, then the completion of the whole sequence.
    EXPECT_EQ(events, (std::vector<std::string>{"b@" + std::to_string(1.375f),
                                                "callback@" + std::to_string(1.375f),
                                                "sequence@" + std::to_string(1.375f)}));
    Frames(5);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(seq.IsActive());
}

// One round lasts 24 frames: a moves for 0.25 s, then the callback fires and the nested sequence
// runs for 0.125 s. Join attaches to the last thing appended, here the callback, so the nested
// part starts at 0.25 s; beside the move it would not lengthen the round to 0.375 s.
TEST_F(TweenTest, SequencesRepeatAndNest) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    int ticks = 0;
    int inner = 0;
    int completed = 0;
    TweenSequence nested = Tweens::Sequence();
    nested.Append(Tweens::Move(b, {0.0f, 1.0f, 0.0f}, 0.125f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++inner; });
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::Move(a, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ticks; })
        .Join(nested)
        .SetLoops(3)
        .OnComplete([&] { ++completed; });
    EXPECT_TRUE(nested.IsNested());
    EXPECT_FLOAT_EQ(seq.Duration(), 0.375f);

    Frames(24 + 8);  // the second round, a quarter in: a starts over from where it first began
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(inner, 1);
    // After 32 frames the second round is 8 frames old, half of a's 16-frame move. Starting again
    // from x = 0 gives 0.5; starting from the first round's end would leave a at 1.
    EXPECT_EQ(a->position(), (Vector3{0.5f, 0.0f, 0.0f}));
    // Brings the total to 72 frames, three rounds of 24. The loop count includes the first round,
    // and the completion comes once, after the last one.
    Frames(16 + 24);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(b->position(), (Vector3{0.0f, 1.0f, 0.0f}));
    Frames(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completed, 1);
}

// Runs the same scene twice: a plain kill leaves a where 16 of 64 frames have brought it, at 0.25,
// and reports nothing, while a completing kill puts it at its end and calls the three completions.
TEST_F(TweenTest, KillingATargetsTweens) {
    struct Case {
        bool complete;
        Vector3 aEnd;
        int completions;
    };
    for (const Case& c : {Case{false, {0.25f, 0.0f, 0.0f}, 0}, Case{true, {1.0f, 0.0f, 0.0f}, 3}}) {
        SCOPED_TRACE(c.complete);
        Transform* a = MakeObject("a");
        Transform* b = MakeObject("b");
        int completions = 0;
        auto count = [&] { ++completions; };
        Tweens::Move(a, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete(count);
        Tweens::Scale(a, 3.0f, 1.0f).OnComplete(count);
        TweenSequence seq = Tweens::Sequence();
        seq.Append(Tweens::Rotate(a, 90.0f, 1.0f)).OnComplete(count);
        Tween other = Tweens::Move(b, {1.0f, 0.0f, 0.0f}, 1.0f);
        Frames(16);

        // The game object and its transform name the same target.
        EXPECT_TRUE(Tweens::IsTweening(a->gameObject()));
        // The three are the move, the scale and the sequence; the rotate inside the sequence is
        // not counted separately.
        EXPECT_EQ(Tweens::Kill(a->gameObject(), c.complete), 3);
        EXPECT_FALSE(Tweens::IsTweening(a));
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(a->position(), c.aEnd);
        EXPECT_EQ(completions, c.completions);
        // With the 16 frames before, 80 frames go past the 1 s that the tweens would have taken,
        // so a killed tween that still ran would show, and b's tween has time to finish.
        Frames(80);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(a->position(), c.aEnd);
        EXPECT_FALSE(other.IsActive());  // b's tween ran on to its end
        EXPECT_EQ(b->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    }
}

// Three kinds of work depend on a destroyed object: a plain tween, a sequence with a tween on b,
// and a delayed call tied to a by SetTarget. They end without their completions or later
// callbacks, although 80 frames go past the time when each was due.
TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    int updates = 0;
    int completions = 0;
    int callbacks = 0;
    Tween move =
        Tweens::Move(a, {1.0f, 0.0f, 0.0f}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completions;
        });
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::Scale(b, 2.0f, 0.5f)).AppendCallback([&] { ++callbacks; });
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++completions; }).SetTarget(a->gameObject());
    Frames(8);
    EXPECT_EQ(updates, 8);

    Object::Destroy(a->gameObject());
    Object::Destroy(b->gameObject());
    Frames(80);
    EXPECT_EQ(updates, 9);  // destroys take effect at the end of the frame, after the tweens
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CapacityGrowsAndOldHandlesStayInert) {
    Tweens::SetCapacity(4);
    EXPECT_EQ(Tweens::Capacity(), 4);
    std::vector<Transform*> objects;
    std::vector<Tween> first;
    int completed = 0;
    // Ten live tweens exceed the capacity of 4 set above, so the store has to grow while earlier
    // tweens and their handles are in use.
    for (int i = 0; i < 10; ++i) {
        objects.push_back(MakeObject("o" + std::to_string(i)));
        first.push_back(Tweens::Move(objects.back(), {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] {
            ++completed;
        }));
    }
    EXPECT_GE(Tweens::Capacity(), 10);
    Frames(16);
    EXPECT_EQ(completed, 10);

    // The slots are reused; a handle to an ended tween never reaches its slot's new tween.
    std::vector<Tween> second;
    for (Transform* t : objects)
        second.push_back(Tweens::Move(t, Vector3::zero(), 0.25f));
    // Kill and Pause on an ended handle do nothing. If one reached a reused slot, a tween of the
    // second batch would stop playing and its object would not get back to zero.
    for (Tween& old : first) {
        EXPECT_FALSE(old.IsActive());
        old.Kill();
        old.Pause();
    }
    for (const Tween& t : second)
        EXPECT_TRUE(t.IsPlaying());
    Frames(16);
    for (Transform* t : objects)
        EXPECT_EQ(t->position(), Vector3::zero());
}

// At 16 frames the delay ends and the yoyo turns at x = 1. At 24 frames the delayed move is
// half-way from 0.5 to 1, at 0.75, and the yoyo is half-way back, at 0.5.
TEST_F(TweenTest, DelayLoopsAndPause) {
    Transform* delayed = MakeObject("delayed");
    Transform* yoyo = MakeObject("yoyo");
    Transform* paused = MakeObject("paused");
    Tweens::Move(delayed, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f);
    Tweens::Move(yoyo, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween p = Tweens::Move(paused, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear).Pause();

    Frames(8);
    // The delayed tween takes its start value when its delay is over.
    delayed->SetPosition({0.5f, 0.0f, 0.0f});
    Frames(8);
    EXPECT_EQ(delayed->position(), (Vector3{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(yoyo->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    Frames(8);
    EXPECT_EQ(delayed->position(), (Vector3{0.75f, 0.0f, 0.0f}));
    EXPECT_EQ(yoyo->position(), (Vector3{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(paused->position(), Vector3::zero());
    EXPECT_FALSE(p.IsPlaying());
    // The pause used up none of the tween's duration, so it needs its full 16 frames from here.
    p.Play();
    Frames(16);
    EXPECT_EQ(yoyo->position(), Vector3::zero());
    EXPECT_EQ(paused->position(), (Vector3{1.0f, 0.0f, 0.0f}));
}

// At half speed, 32 frames are 0.5 s of unscaled time but 0.25 s of scaled time. The unscaled move
// and call are then done, and the scaled ones need 32 frames more.
TEST_F(TweenTest, ScaledAndUnscaledTime) {
    Time::SetTimeScale(0.5f);
    Transform* scaled = MakeObject("scaled");
    Transform* unscaled = MakeObject("unscaled");
    int calls = 0;
    Tweens::Move(scaled, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    Tweens::Move(unscaled, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::DelayedCall(
        0.5f, [&] { ++calls; }, true);
    // The two calls add 1 and 10, so the sum tells which of them has run: 1 after the first half,
    // 11 at the end.
    Tween scaledCall = Tweens::DelayedCall(0.5f, [&] { calls += 10; });

    Frames(32);
    EXPECT_EQ(unscaled->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(scaled->position(), (Vector3{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scaledCall.IsActive());
    Frames(32);
    EXPECT_EQ(scaled->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(calls, 11);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    Transform* t = MakeObject("t");
    // Declared before the tween is made, because the update callback refers to this variable and
    // kills through it.
    Tween self;
    int updates = 0;
    // A tween that kills itself from its own update, and one that chains a new tween on completion.
    self = Tweens::Scale(t, 2.0f, 1.0f).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    Tweens::Move(t, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([t] {
        Tweens::Move(t, {2.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
    });
    Frames(16);
    // The chained tween made in frame 16 does not advance in that same frame, so the position is
    // still exactly 1. It then takes a full 16 frames to reach 2.
    EXPECT_EQ(t->position(), (Vector3{1.0f, 0.0f, 0.0f}));
    Frames(16);
    EXPECT_EQ(t->position(), (Vector3{2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());
}

// Uses no fixture, so no engine is alive. The returned handle is inactive yet still accepts
// chained calls, and killing by a null target counts 0.
TEST(TweenWithoutEngineTest, MakesInertHandles) {
    Tween t = Tweens::DelayedCall(0.1f, [] {});
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::OutBack).Kill();
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

}  // namespace
}  // namespace Toffola::Platform
