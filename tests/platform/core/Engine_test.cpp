/*
 * Checks the engine's frame loop and the services that hang on it: phase order, time, fixed steps,
 * hooks, paused updates, scene loading, quitting, links and input. Most tests build an engine, run
 * a known number of frames on a virtual clock and compare a journal of strings that probes and
 * hooks append to. Requests such as scene loads and injected input are queued and show their
 * effect once a frame has run. The journal is declared before the engine where teardown writes to
 * it, since locals are destroyed in reverse order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/VirtualClock.h"
#include "platform/input/Input.h"
#include "platform/routines/Routine.h"
#include "tests/platform/support/Probe.h"

namespace Toffola::Platform {
namespace {

using Testing::Probe;
using Journal = std::vector<std::string>;

// Fills the holder with a clock and returns a plain pointer to it. Moving the holder into an
// engine does not move the clock itself, so a test can still advance it while the engine lives.
VirtualClock* MakeClock(std::unique_ptr<IClock>& holder, double frameTime = 1.0 / 60) {
    auto c = std::make_unique<VirtualClock>(frameTime);
    VirtualClock* raw = c.get();
    holder = std::move(c);
    return raw;
}

TEST(EngineTest, PhasesRunInOrderWithHooksAfterTheirPhase) {
    std::unique_ptr<IClock> holder;
    MakeClock(holder, 0.02);  // one physics step per frame
    Journal j;                // outlives the engine: teardown hooks write to it
    Engine engine(std::move(holder));
    // Adds the three per-frame methods to the journal. Each writes before the hook of its phase,
    // which is how the expected list shows that hooks come after the phase's own work.
    struct Recorder : Probe {
        using Probe::Probe;
        void FixedUpdate() override { Note("FixedUpdate"); }
        void Update() override { Note("Update"); }
        void LateUpdate() override { Note("LateUpdate"); }
    };
    Recorder* r = GameObject::Create("R")->AddComponent<Recorder>(&j, "R");
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Time, "Time"},           {FramePhase::PhysicsStep, "Physics"},
        {FramePhase::Platform, "Platform"},   {FramePhase::Start, "StartHook"},
        {FramePhase::Update, "UpdateHook"},   {FramePhase::Routines, "Routines"},
        {FramePhase::DelayedCalls, "Calls"},  {FramePhase::Tweens, "Tweens"},
        {FramePhase::LateUpdate, "LateHook"}, {FramePhase::Draw, "Draw"},
        {FramePhase::EndOfFrame, "End"},      {FramePhase::Cleanup, "Cleanup"}};
    for (const auto& [phase, label] : phases)
        engine.AddPhaseHook(phase, [&j, l = std::string(label)] { j.push_back(l); });
    engine.RunFrame();  // R starts: FixedUpdate runs only from the next frame
    // A delay of zero still means the next frame, so this call lands in the frame that is
    // recorded.
    r->Invoke([&] { j.push_back("R.Invoke"); }, 0.0f);
    // The coroutine reads the journal through this lambda's captures, so the lambda is a named
    // local that still exists when the coroutine resumes inside RunFrame.
    auto routine = [&]() -> Routine {
        co_await NextFrame{};
        j.push_back("R.Routine");
        co_await WaitForEndOfFrame{};
        j.push_back("R.EndOfFrame");
    };
    r->StartCoroutine(routine());
    // Clears what the first frame wrote, so the expected list is exactly one frame. The routine's
    // two waits put one entry in the Routines phase and one in EndOfFrame.
    j.clear();
    engine.RunFrame();
    EXPECT_EQ(j, (Journal{"Time", "R.FixedUpdate", "Physics", "Platform", "StartHook", "R.Update",
                          "UpdateHook", "R.Routine", "Routines", "R.Invoke", "Calls", "Tweens",
                          "R.LateUpdate", "LateHook", "Draw", "R.EndOfFrame", "End", "Cleanup"}));
}

TEST(EngineTest, TimeAdvancesScaledAndCappedWithBoundedPhysicsSteps) {
    std::unique_ptr<IClock> holder;
    VirtualClock* clock = MakeClock(holder);
    Engine engine(std::move(holder));
    Probe* p = GameObject::Create("P")->AddComponent<Probe>(nullptr, "");
    engine.RunFor(1.0);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    // One second holds 50 steps of 0.02 s; the tolerance of one allows for the frame in which the
    // object is first started.
    EXPECT_NEAR(p->fixedUpdates, 50, 1);  // 0.02 s steps; the first frame starts it

    // A 5 s stall: the frame counts 1/3 s and runs at most ceil(1/3 / 0.02) = 17 steps.
    int before = p->fixedUpdates;
    float t0 = Time::time();
    clock->Advance(5.0);
    engine.RunFrame();
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 3, 1e-6f);
    EXPECT_NEAR(Time::time() - t0, 1.0f / 3, 1e-5f);
    // Real time is not capped: 1 s of frames plus the 5 s stall passes 6, although game time moved
    // on by just a third of a second.
    EXPECT_GT(Time::realtimeSinceStartup(), 6.0f);
    EXPECT_LE(p->fixedUpdates - before, 17);
    // 1/3 divided by 0.02 is about 16.7, so the time left over from earlier frames decides between
    // 16 and 17 steps.
    EXPECT_GE(p->fixedUpdates - before, 16);

    // Scaled time: half speed halves time and steps, unscaled time goes on.
    Time::SetTimeScale(0.5f);
    before = p->fixedUpdates;
    float u0 = Time::unscaledTime();
    t0 = Time::time();
    engine.RunFor(1.0);
    EXPECT_NEAR(Time::time() - t0, 0.5f, 1e-3f);
    EXPECT_NEAR(Time::unscaledTime() - u0, 1.0f, 1e-3f);
    // At half speed the second counts as 0.5 s of game time, which holds 25 steps of 0.02 s.
    EXPECT_NEAR(p->fixedUpdates - before, 25, 1);
    Time::SetTimeScale(0.0f);
    before = p->fixedUpdates;
    engine.RunFor(0.5);
    EXPECT_EQ(p->fixedUpdates, before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

// Inside FixedUpdate the delta reads as the fixed step of 0.02 s; after the run it is the frame's
// 1/60 s again. Code that multiplies by deltaTime is therefore right in both places.
TEST(EngineTest, DeltaTimeIsTheStepInsidePhysics) {
    Engine engine;
    struct Reader : Behaviour {
        float seen = -1;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    Reader* r = GameObject::Create("R")->AddComponent<Reader>();
    engine.RunFor(0.1);
    EXPECT_FLOAT_EQ(r->seen, 0.02f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60, 1e-6f);
}

TEST(EngineTest, FixedStepIsASettingAndNonsenseIsRefused) {
    Engine engine;
    Probe* p = GameObject::Create("P")->AddComponent<Probe>(nullptr, "");
    engine.RunFrame();
    LogCapture log;
    Time::SetFixedDeltaTime(0.0f);
    Time::SetMaximumDeltaTime(-1.0f);
    // One error for the zero step and one for the negative maximum. The refused step leaves the
    // old 0.02 s in force.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::SetFixedDeltaTime(0.01f);
    int before = p->fixedUpdates;
    engine.RunFor(1.0);
    EXPECT_NEAR(p->fixedUpdates - before, 100, 1);

    // A frame started from within a frame is refused with an error, so the counter goes up by one
    // and not by two, and the hook can't recurse.
    engine.AddPhaseHook(FramePhase::Update, [&] { engine.RunFrame(); });
    std::int64_t frame = Time::frameCount();
    engine.RunFrame();
    EXPECT_EQ(Time::frameCount(), frame + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inside a frame"));
}

TEST(EngineTest, HooksAddedOrRemovedDuringTheirPhase) {
    Journal j;  // outlives the engine: teardown hooks write to it
    Engine engine;
    // Declared before the first hook, which refers to it; the number is filled in when the second
    // hook is added.
    int second = 0;
    int first = engine.AddPhaseHook(FramePhase::Tweens, [&] {
        j.push_back("first");
        engine.RemovePhaseHook(second);  // removed before its turn: not called
        // A hook added during its own phase waits for the next frame, so "late" is missing from
        // the first journal and present in the second.
        engine.AddPhaseHook(FramePhase::Tweens, [&] { j.push_back("late"); });
    });
    second = engine.AddPhaseHook(FramePhase::Tweens, [&] { j.push_back("second"); });
    engine.RunFrame();
    EXPECT_EQ(j, (Journal{"first"}));
    EXPECT_TRUE(engine.RemovePhaseHook(first));
    EXPECT_FALSE(engine.RemovePhaseHook(first));
    j.clear();
    engine.RunFrame();
    EXPECT_EQ(j, (Journal{"late"}));

    LogCapture log;
    // An exception from a hook is caught and logged with its text; RunFrame returns normally
    // instead of passing it on.
    engine.AddPhaseHook(FramePhase::Draw, [] { throw std::runtime_error("hook broke"); });
    engine.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "hook broke"));
}

// Pausing skips Update alone: B and C still write their LateUpdate entries. The order of creation,
// A, B, C, is kept through pausing, disabling and resuming.
TEST(EngineTest, PausedUpdateIsSkippedUntilResumedAndKeepsItsTurn) {
    Journal j;
    Engine engine;
    struct Sleeper : Behaviour {
        Journal* journal = nullptr;
        std::string label;
        std::function<void()> onUpdate;
        void Update() override {
            journal->push_back(label + ".Update");
            if (onUpdate) onUpdate();
        }
        void LateUpdate() override { journal->push_back(label + ".Late"); }
        void Pause(bool paused) { PauseUpdate(paused); }
    };
    auto make = [&](const char* label) {
        auto* s = GameObject::Create(label)->AddComponent<Sleeper>();
        s->journal = &j;
        s->label = label;
        return s;
    };
    Sleeper* a = make("A");
    Sleeper* b = make("B");
    Sleeper* c = make("C");
    engine.RunFrame();
    b->Pause(true);
    c->Pause(true);
    // A runs before C, so C is resumed in time for its own turn in the same frame. The engine must
    // therefore look at the pause when a behaviour's turn comes, not at the start of the phase.
    a->onUpdate = [&] { c->Pause(false); };  // resumed before its turn: runs this frame
    j.clear();
    engine.RunFrame();
    EXPECT_EQ(j, (Journal{"A.Update", "C.Update", "A.Late", "B.Late", "C.Late"}));

    // Disabling and enabling keep the pause; resumed, B runs in its old place.
    a->onUpdate = nullptr;
    b->SetEnabled(false);
    b->SetEnabled(true);
    j.clear();
    engine.RunFrame();
    EXPECT_EQ(j, (Journal{"A.Update", "C.Update", "A.Late", "B.Late", "C.Late"}));
    b->Pause(false);
    j.clear();
    engine.RunFrame();
    EXPECT_EQ(j, (Journal{"A.Update", "B.Update", "C.Update", "A.Late", "B.Late", "C.Late"}));
}

// A scene is a registered function that creates its objects, and its build index follows the order
// of registration: "main" is 0 and "game" is 1. LoadScene only notes the request; the active scene
// stays "Untitled" until a frame has run.
TEST(EngineTest, SceneLoadHappensAtFrameEndAndKeepsPersistentRoots) {
    Journal j;  // outlives the engine: teardown hooks write to it
    Engine engine;
    SceneManager::Register("main", [&] {
        GameObject::Create("Login")->AddComponent<Probe>(&j, "Login");
        GameObject* holder = GameObject::Create("DataBase");
        holder->AddComponent<Probe>(&j, "DB");
        // Marks the root to survive scene changes, so the later journal has no disable or destroy
        // entry for it.
        Object::DontDestroyOnLoad(holder);
    });
    SceneManager::Register("game",
                           [&] { GameObject::Create("Level")->AddComponent<Probe>(&j, "Level"); });
    SceneManager::LoadScene("main");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    engine.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(j, (Journal{"Login.Awake", "Login.OnEnable", "DB.Awake", "DB.OnEnable"}));
    // The references test false once their object is destroyed, which lets the test ask about the
    // login object after its scene is gone.
    Ref<GameObject> db(GameObject::Find("DataBase"));
    Ref<GameObject> login(GameObject::Find("Login"));
    ASSERT_TRUE(db);
    // Gives the new scene a full frame and then drops its entries, so the next journal holds just
    // the change of scene.
    engine.RunFrame();
    j.clear();

    SceneManager::LoadScene(1);
    engine.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "game");
    EXPECT_FALSE(login);
    EXPECT_TRUE(db);
    // The old scene's objects are disabled and destroyed before the new scene's are created, so
    // the two sets never overlap.
    EXPECT_EQ(j, (Journal{"Login.OnDisable", "Login.OnDestroy", "Level.Awake", "Level.OnEnable"}));
    EXPECT_EQ(GameObject::Find("DataBase"), db.Get());

    LogCapture log;
    // An unknown name is reported when the frame runs, and the current scene stays loaded and
    // active.
    SceneManager::LoadScene("nowhere");
    engine.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'nowhere' couldn't be loaded"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "game");
}

TEST(EngineTest, QuitAndPauseReachLiveBehaviours) {
    Journal j;  // outlives the engine: teardown hooks write to it
    Engine engine;
    GameObject::Create("A")->AddComponent<Probe>(&j, "A");
    GameObject* off = GameObject::Create("B");
    // Deactivated before its probe is added, B gets none of the pause and quit messages.
    off->SetActive(false);
    off->AddComponent<Probe>(&j, "B");
    j.clear();
    engine.SetPaused(true);
    // Setting the same state again sends nothing, and neither does a second Quit, so each message
    // appears once in the journal.
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(j, (Journal{"A.Pause", "A.Resume", "A.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
    engine.Run([] { return true; });  // returns at once once quit
}

TEST(EngineTest, OpenUrlPassesOnlyWebAndMailLinks) {
    Engine engine;
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    LogCapture log;
    for (const char* url : {"https://example.org/support", "mailto:help@example.org",
                            "file:///etc/passwd", "-n https://x", "javascript:alert(1)"})
        Application::OpenURL(url);
    // The opener writes to a list local to this test, so it is removed before that list goes away.
    Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/support", "mailto:help@example.org"}));
    // One error for each refused entry. What counts is how the text begins, so a web link placed
    // after a leading option is refused too.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    Application::Quit();
    EXPECT_FALSE(Application::isPlaying());
}

// A press is "down" in one frame and then held until its release. Injected events wait in a queue,
// so nothing reads as pressed until a frame has run.
TEST(EngineTest, InjectedInputShowsForOneFrame) {
    Engine engine;
    Input::InjectPointerDown({100, 200});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // applied in the next frame
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    engine.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerUp({120, 200});
    // An injected key press is a whole tap: down and up are both seen in the same frame, and the
    // key does not count as held.
    Input::InjectKeyPress(KeyCode::Escape);
    Input::InjectText("ab");
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "ab");
    engine.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Typed text lasts for one frame like the key's down state, so a reader that skips a frame
    // misses it.
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace Toffola::Platform
