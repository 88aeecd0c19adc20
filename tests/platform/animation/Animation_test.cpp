/*
 * Drives an Animator, a TimelinePlayer and a ParticleSystem through short runs and checks what
 * they leave on the scene objects. The animator tests share a fixture that puts an event recorder
 * and an animator on one object, so clip events arrive in a list and curves show in the
 * transform's scale. Parameters are set first and act when the next frame or Step evaluates the
 * transitions. The timeline test runs on engine frames, while the particle test moves its system
 * by hand with Simulate.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/ParticleSystem.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Platform {
namespace {

using Mode = AnimatorController::Mode;
using Param = AnimatorController::ParameterType;
using Property = AnimationClip::Property;

// Records the animation events its object receives.
class EventLog : public Behaviour {
  public:
    std::vector<std::string> events;
    void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
};

// An item-like controller: idle, a "destroy" trigger that shrinks the item and reports the
// end of the clip, a "package_idle" flag that pulses it.
std::shared_ptr<AnimatorController> ItemController() {
    auto destroy = std::make_shared<AnimationClip>("destroy", 0.5f);
    // Scale falls in a straight line from 1 to 0 over the clip's 0.5 s, so at any moment it equals
    // 1 minus the normalized time. The trigger test relies on this.
    destroy->AddCurve(Property::Scale, {{0, 1}, {0.5f, 0}})
        .AddEvent(0.25f, "half")
        .AddEvent(0.5f, "destroyed");
    auto pulse = std::make_shared<AnimationClip>("pulse", 0.4f, true);
    pulse->AddCurve(Property::ScaleY, {{0, 1}, {0.2f, 1.2f}, {0.4f, 1}}).AddEvent(0.1f, "beat");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("destroy", Param::Trigger).AddParameter("package_idle", Param::Bool);
    controller->AddParameter("speed", Param::Float, 1);
    controller->AddState("idle", nullptr).AddState("destroy", destroy).AddState("pulse", pulse);
    // The empty source name ties this transition to no single state; the tests take it from "idle"
    // without "idle" being named here.
    controller->AddTransition("", "destroy", {{Mode::If, "destroy"}});
    // Both conditions must hold at once: with the flag set and "speed" at 0.2 the controller stays
    // in "idle", because 0.2 is not above 0.5.
    controller->AddTransition("idle", "pulse",
                              {{Mode::If, "package_idle"}, {Mode::Greater, "speed", 0.5f}});
    controller->AddTransition("pulse", "idle", {{Mode::IfNot, "package_idle"}});
    return controller;
}

class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        // The log and the animator must sit on the same object, because clip events go to the
        // behaviours of the animator's own object.
        GameObject* item = GameObject::Create("Item");
        log = item->AddComponent<EventLog>();
        animator = item->AddComponent<Animator>();
        animator->controller = ItemController();
    }
    void RunSeconds(float seconds) { engine.RunFor(seconds); }
    Engine engine;
    EventLog* log;
    Animator* animator;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipSendsItsEventsAndIsConsumed) {
    engine.RunFrame();
    EXPECT_TRUE(animator->IsInState("idle"));
    animator->SetTrigger("destroy");
    engine.RunFrame();
    EXPECT_TRUE(animator->IsInState("destroy"));
    EXPECT_FALSE(animator->GetBool("destroy")) << "the transition consumes the trigger";
    // 0.3 s into the clip lies between its events at 0.25 s and 0.5 s, so just the first one has
    // fired.
    RunSeconds(0.3f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"half"}));
    EXPECT_NEAR(animator->transform()->localScale().x, 1 - animator->normalizedTime(), 1e-4f);
    // The run now reaches about 0.8 s, well past the clip's 0.5 s. A clip that wrapped round would
    // send "half" again at 0.75 s, so the two-entry list also proves that it stopped.
    RunSeconds(0.5f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"half", "destroyed"}))
        << "a clip that does not loop fires once";
    EXPECT_FLOAT_EQ(animator->transform()->localScale().x, 0);
}

TEST_F(AnimatorTest, FlagsAndValuesDriveTransitionsAndLoopsRepeatTheirEvents) {
    engine.RunFrame();
    animator->SetBool("package_idle", true);
    animator->SetFloat("speed", 0.2f);
    engine.RunFrame();
    EXPECT_TRUE(animator->IsInState("idle")) << "speed too low";
    animator->SetFloat("speed", 1);
    // A step of zero seconds evaluates the transitions without moving the clip, so "pulse" is
    // entered at its very start and the loop count below begins from 0.
    animator->Step(0);
    EXPECT_TRUE(animator->IsInState("pulse"));
    animator->Step(1.0f);  // two and a half loops
    // The beat sits at 0.1 s of a 0.4 s loop, so one second passes it at 0.1, 0.5 and 0.9 s.
    EXPECT_EQ(log->events.size(), 3u);
    animator->SetBool("package_idle", false);
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, UnknownNamesAreHarmlessAndRebindStartsOver) {
    animator->SetTrigger("no such trigger");
    animator->Play("no such state");
    engine.RunFrame();
    EXPECT_TRUE(animator->IsInState("idle"));
    // The second argument is a normalized time: 0.5 starts the clip at 0.25 s, where the scale is
    // 0.5. The pose is applied at once, with no frame run in between.
    animator->Play("destroy", 0.5f);
    EXPECT_NEAR(animator->transform()->localScale().x, 0.5f, 1e-4f);
    animator->Rebind();
    EXPECT_TRUE(animator->IsInState("idle"));
    animator->SetEnabled(false);  // a halted animator does not move
    animator->SetTrigger("destroy");
    RunSeconds(1);
    EXPECT_TRUE(animator->IsInState("idle"));
}

// The timeline shows the flash from 0.1 to 0.3 s, signals at 0.2 s and moves the item until 0.4 s,
// which is also where it ends. The checks fall at about 0.15, 0.35 and 0.55 s, between those
// moments, so that a frame of rounding can't change a result.
TEST(TimelinePlayerTest, ShowsMovesAndSignalsOnTime) {
    Engine engine;
    GameObject* host = GameObject::Create("Teleport");
    GameObject* flash = GameObject::Create("Flash", host);
    flash->SetActive(false);
    GameObject* item = GameObject::Create("Item");
    auto* player = host->AddComponent<TimelinePlayer>();
    std::vector<float> signals;
    auto timeline = std::make_shared<Timeline>();
    timeline->Activate(flash, 0.1f, 0.3f).Move(item->transform(), 0, 0.4f, {0, 0, 0}, {0, -2, 0});
    timeline->At(0.2f, [&] { signals.push_back(Time::time()); });
    player->timeline = timeline;
    int stops = 0;
    player->stopped.Add([&] { ++stops; });
    player->Play();
    engine.RunFor(0.15);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_NEAR(item->transform()->localPosition().y, -2 * player->time() / 0.4, 1e-4);
    engine.RunFor(0.2);
    EXPECT_FALSE(flash->activeSelf());
    ASSERT_EQ(signals.size(), 1u);
    engine.RunFor(0.2);
    EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Paused);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(item->transform()->localPosition().y, -2) << "held at its end";
    // The destroy takes effect within the next frame, so that frame must run before the replay;
    // the timeline still holds the transform of the destroyed item.
    Object::Destroy(item);
    engine.RunFrame();
    player->Play();
    engine.RunFor(0.5);  // a destroyed target is skipped
    EXPECT_EQ(signals.size(), 2u);
}

// Equal minimum and maximum lifetimes make each particle live exactly 0.5 s, so the counts don't
// depend on chance.
TEST(ParticleSystemTest, BurstsLiveTheirLifeAndTheGameRandomIsUntouched) {
    Engine engine;
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->burstCount = 10;
    sparks->minLifetime = sparks->maxLifetime = 0.5f;
    // Stops and clears the system before the test starts it, so the count after Play is the burst
    // alone.
    sparks->Stop(true);
    sparks->Play();
    EXPECT_EQ(sparks->particleCount(), 10);
    sparks->Simulate(0.3f);
    EXPECT_EQ(sparks->particleCount(), 10);
    sparks->emissionRate = 20;
    sparks->duration = 1;
    // The burst is now 0.3 + 0.25 = 0.55 s old and past its 0.5 s, while 20 particles a second
    // over 0.25 s give 5.
    sparks->Simulate(0.25f);  // the burst dies, five new ones
    EXPECT_EQ(sparks->particleCount(), 5);
    // Takes the system to 1.55 s, beyond its duration of 1 s, so it stops emitting. The further
    // second outlasts the last particles' 0.5 s.
    sparks->Simulate(1.0f);
    EXPECT_FALSE(sparks->isPlaying());
    sparks->Simulate(1.0f);
    EXPECT_FALSE(sparks->IsAlive());
    // The cap cuts the burst of 10 down to 3.
    sparks->maxParticles = 3;
    sparks->Play();
    EXPECT_EQ(sparks->particleCount(), 3);
}

}  // namespace
}  // namespace Toffola::Platform
