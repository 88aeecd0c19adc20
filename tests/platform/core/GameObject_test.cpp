/*
 * Drives small object trees through a real engine and checks the lifecycle rules that game code
 * relies on: when hooks run, when destruction takes effect, and how activity, lookups and
 * transforms follow the tree. Probe components write their hook calls to a journal and count their
 * updates. Adding a component to an active object runs its first hooks at once, while Start,
 * Update and deferred destruction need RunFrame or RunFor. Tests therefore alternate between
 * changing the tree, running a frame and comparing the journal, often clearing it first to drop
 * the set-up hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "tests/platform/support/Probe.h"

namespace Toffola::Platform {
namespace {

using Testing::Probe;
using Journal = std::vector<std::string>;

// Members are destroyed in reverse order of declaration, so the journal has to stay declared
// before the engine. Each test gets its own fixture, hence a new engine and an empty journal.
class GameObjectTest : public ::testing::Test {
  protected:
    Journal journal;  // outlives the engine: teardown hooks write to it
    Engine engine;
};

TEST_F(GameObjectTest, HooksRunInLifecycleOrder) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>(&journal, "A");
    // Awake and OnEnable have already run when AddComponent returns; Start waits for the next
    // frame.
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start"}));
    EXPECT_EQ(p->updates, 1);
    engine.RunFrame();
    EXPECT_EQ(p->updates, 2);
    // The count moves to a local because the probe is gone after the next frame, and its own
    // counter can't be read then. It starts at the 2 updates seen so far, so one more gives 3.
    int updates = 2;
    p->onUpdate = [&](Probe&) { ++updates; };
    // A raw pointer can't tell that its object has been destroyed; the Ref can, so it is taken
    // before Destroy.
    Ref<Probe> alive(p);
    Object::Destroy(go);
    EXPECT_TRUE(go->destroyPending());
    engine.RunFrame();  // still updated this frame, torn down at its end
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(journal.back(), "A.OnDestroy");
    EXPECT_EQ(journal[journal.size() - 2], "A.OnDisable");
}

TEST_F(GameObjectTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>(&journal, "A");
    engine.RunFrame();
    // An inactive object holds back every hook, Awake included, even though a frame has run.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(p->updates, 0);
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
    engine.RunFrame();
    EXPECT_EQ(p->updates, 1);
}

TEST_F(GameObjectTest, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>(&journal, "A");
    // Disabling comes before activation, so that activating the object runs Awake alone. OnEnable
    // and Start stay pending until the component is enabled, and Start then also needs a frame.
    p->SetEnabled(false);
    go->SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"A.Awake"}));
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(GameObjectTest, SetActiveRunsHooksDownTheTreeOnlyForChangedObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* off = GameObject::Create("Off", root);
    off->SetActive(false);
    root->AddComponent<Probe>(&journal, "Root");
    child->AddComponent<Probe>(&journal, "Child");
    off->AddComponent<Probe>(&journal, "Off");
    // The set-up already logged Awake and OnEnable calls; only those caused by SetActive should be
    // compared.
    journal.clear();

    root->SetActive(false);
    // The parent comes before its child. Off is missing here and in the OnEnable list below
    // because its own flag is off, so its effective state never changes.
    EXPECT_EQ(journal, (Journal{"Root.OnDisable", "Child.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching off a parent leaves the child's own flag alone, which is why the child comes back
    // when the root is activated again.
    EXPECT_TRUE(child->activeSelf());
    journal.clear();
    root->SetActive(true);
    EXPECT_EQ(journal, (Journal{"Root.OnEnable", "Child.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(GameObjectTest, ObjectsAddedDuringUpdateStartNextFrame) {
    GameObject* spawner = GameObject::Create("Spawner");
    Probe* s = spawner->AddComponent<Probe>(&journal, "S");
    Probe* spawned = nullptr;
    s->onUpdate = [&](Probe&) {
        // The hook runs on each update, so without this guard the second frame would spawn another
        // object and the pointer would move to one with no updates yet.
        if (spawned) return;
        spawned = GameObject::Create("New")->AddComponent<Probe>(&journal, "N");
    };
    engine.RunFrame();
    ASSERT_NE(spawned, nullptr);
    // The new object exists and is awake, but the frame that created it doesn't update it.
    EXPECT_EQ(spawned->updates, 0);
    engine.RunFrame();
    EXPECT_EQ(spawned->updates, 1);
    EXPECT_EQ(journal.back(), "N.Start");
}

TEST_F(GameObjectTest, DestroyDuringUpdateLetsTheFrameFinish) {
    // Each probe destroys the next one in its Update: every probe still updates this frame,
    // none is freed under the iteration.
    std::vector<int> updates(4, 0);
    std::vector<Probe*> probes;
    for (int i = 0; i < 4; ++i)
        probes.push_back(
            GameObject::Create("P" + std::to_string(i))->AddComponent<Probe>(nullptr, ""));
    for (int i = 0; i < 4; ++i) {
        // The last probe has no successor. The first is nobody's successor, so it is the one that
        // survives.
        GameObject* next = i < 3 ? probes[i + 1]->gameObject() : nullptr;
        // The index and the successor are captured by value, since both go out of scope before the
        // hook runs.
        probes[i]->onUpdate = [&updates, i, next](Probe&) {
            ++updates[i];
            if (next) Object::Destroy(next);
        };
    }
    Ref<Probe> last(probes[3]);
    engine.RunFrame();
    EXPECT_EQ(updates, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(last);
    // P0 is the only root left of the four, as P1, P2 and P3 were each destroyed by the one
    // before.
    EXPECT_EQ(engine.activeScene().rootCount(), 1);
}

TEST_F(GameObjectTest, RefTestsFalseOnceDestroyed) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>(nullptr, "");
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    // A Ref to a base type made from another Ref must follow the same object, so it turns false
    // together with the others below.
    Ref<Component> base = pref;  // converts up
    Ref<GameObject> copy = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref, copy);
    EXPECT_EQ(ref.Get(), go);
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // until the end of the frame
    engine.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(base);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    // Using a dead Ref throws instead of reaching into freed memory. The cast to void only
    // silences the unused result.
    EXPECT_THROW((void)ref->name, MissingReferenceException);
}

TEST_F(GameObjectTest, InstanceIdsAreNeverReused) {
    std::int64_t first = GameObject::Create("A")->GetInstanceID();
    GameObject* b = GameObject::Create("B");
    std::int64_t second = b->GetInstanceID();
    // Destroying B at once gives the third object a chance to take over its memory, which must not
    // bring back its id.
    Object::DestroyImmediate(b);
    std::int64_t third = GameObject::Create("C")->GetInstanceID();
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
}

TEST_F(GameObjectTest, DestroyComponentOnlyRemovesThatComponent) {
    GameObject* go = GameObject::Create("A");
    Probe* a = go->AddComponent<Probe>(&journal, "A");
    Probe* b = go->AddComponent<Probe>(&journal, "B");
    journal.clear();
    Object::Destroy(a);
    engine.RunFrame();
    // A pending destroy doesn't hold back Start: the doomed component still starts in this frame
    // and is torn down after both have started. B gets no teardown hooks.
    EXPECT_EQ(journal, (Journal{"A.Start", "B.Start", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Probe>(), b);
    LogCapture log;
    // The Transform can't be removed from its object: the request is refused with a logged error
    // and the pointer stays valid.
    Object::Destroy(go->transform());
    engine.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't destroy Transform component"));
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(GameObjectTest, DelayedDestroyWaitsForItsTime) {
    Ref<GameObject> go(GameObject::Create("A"));
    Object::Destroy(go.Get(), 0.5f);
    // The two steps lie on either side of the 0.5 second delay: 0.45 is still too early, and 0.45
    // + 0.1 = 0.55 is past it.
    engine.RunFor(0.45);
    EXPECT_TRUE(go);
    engine.RunFor(0.1);
    EXPECT_FALSE(go);
}

TEST_F(GameObjectTest, FindSearchesActiveObjectsByNameAndPath) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas);
    GameObject* button = GameObject::Create("Button", panel);
    GameObject* hidden = GameObject::Create("Hidden", panel);
    // Hidden stays in the tree but inactive, so GameObject::Find must miss it both by name and by
    // path.
    hidden->SetActive(false);
    button->tag = "Player";
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), nullptr);  // a path starts at a root
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Nope"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), button);
    // Transform::Find sees inactive children.
    EXPECT_EQ(canvas->transform()->Find("Panel/Hidden"), hidden->transform());
    EXPECT_EQ(canvas->transform()->Find("Panel/Nope"), nullptr);
}

TEST_F(GameObjectTest, ComponentQueriesFollowTheTree) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* grand = GameObject::Create("Grand", child);
    Probe* onChild = child->AddComponent<Probe>(nullptr, "");
    Probe* onGrand = grand->AddComponent<Probe>(nullptr, "");
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), onChild);
    // The search upwards begins at the object itself, so Grand finds its own probe before the one
    // on its parent.
    EXPECT_EQ(grand->GetComponentInParent<Probe>(), onGrand);
    EXPECT_EQ(onGrand->GetComponentInParent<Transform>(), grand->transform());
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    // This makes Grand inactive in the hierarchy too, so plain lookups find neither probe. Passing
    // true includes inactive objects and finds both again.
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), onChild);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(grand->GetComponentInParent<Probe>(), nullptr);
}

// GetComponent keeps its last answer: every change of the component list must show.
TEST_F(GameObjectTest, ComponentLookupFollowsEveryChangeOfTheList) {
    GameObject* go = GameObject::Create("A");
    // Asked before a probe exists, so that a remembered miss would show up as a failure after
    // AddComponent.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Probe* first = go->AddComponent<Probe>(nullptr, "first");
    EXPECT_EQ(go->GetComponent<Probe>(), first);
    // A lookup by base type finds the derived component as well.
    EXPECT_EQ(go->GetComponent<Behaviour>(), first);
    Probe* second = go->AddComponent<Probe>(nullptr, "second");
    // With several matches the one added first wins, so adding another doesn't change the answer.
    EXPECT_EQ(go->GetComponent<Probe>(), first);
    Object::Destroy(first);
    EXPECT_EQ(go->GetComponent<Probe>(), first);  // still attached until the frame ends
    engine.RunFrame();
    EXPECT_EQ(go->GetComponent<Probe>(), second);
    Object::DestroyImmediate(second);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
}

TEST_F(GameObjectTest, SetParentMovesOwnershipAndKeepsWorldPose) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalRotation(90);
    a->transform()->SetLocalScale({2, 2, 1});
    b->transform()->SetPosition({1, 1, 0});
    b->SetParent(a);
    EXPECT_EQ(engine.activeScene().rootCount(), 1);
    EXPECT_EQ(a->GetChild(0), b);
    EXPECT_EQ(b->transform()->position(), Vector3(1, 1, 0));
    // The offset from A is (1,1) - (10,0) = (-9,1). Turning it back by 90 degrees gives (1,9), and
    // dividing by the scale of 2 gives (0.5,4.5).
    EXPECT_EQ(b->transform()->localPosition(), Vector3(0.5f, 4.5f, 0));
    EXPECT_NEAR(b->transform()->rotation(), 0.0f, 1e-4f);
    // Passing false keeps the local values instead of the world pose, so without a parent the old
    // local position (0.5,4.5,0) becomes the world position.
    b->SetParent(nullptr, false);
    EXPECT_EQ(engine.activeScene().rootCount(), 2);
    EXPECT_EQ(b->transform()->position(), Vector3(0.5f, 4.5f, 0));

    LogCapture log;
    b->SetParent(a);
    // B is already under A, so this would close a cycle. The call must log an error and leave the
    // tree as it was.
    a->SetParent(b);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own descendant"));
    EXPECT_EQ(b->parent(), a);
}

TEST_F(GameObjectTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>(&journal, "A");
    journal.clear();
    // The object's effective state changes through its new parent alone, and that has to run
    // OnDisable just as SetActive(false) would.
    go->SetParent(off);
    EXPECT_EQ(journal, (Journal{"A.OnDisable"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(GameObjectTest, TransformPointRoundTripsThroughParents) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    a->transform()->SetPosition({3, -2, 0});
    a->transform()->SetLocalRotation(30);
    a->transform()->SetLocalScale({2, 0.5f, 1});
    b->transform()->SetLocalPosition({1, 1, 0});
    b->transform()->SetLocalRotation(45);
    Vector3 local{0.25f, -1.5f, 0};
    Vector3 world = b->transform()->TransformPoint(local);
    // Vector3 equality allows for small rounding errors, which the trip out and back through two
    // rotated levels may leave.
    EXPECT_EQ(b->transform()->InverseTransformPoint(world), local);
    // Rotations add up along the parents: 30 + 45 = 75. Setting the world rotation to 10 below
    // works backwards, 10 - 30 = -20.
    EXPECT_NEAR(b->transform()->rotation(), 75.0f, 1e-4f);
    b->transform()->SetPosition({7, 7, 0});
    EXPECT_EQ(b->transform()->position(), Vector3(7, 7, 0));
    b->transform()->SetRotation(10);
    EXPECT_NEAR(b->transform()->localRotation(), -20.0f, 1e-4f);
    EXPECT_EQ(b->transform()->lossyScale(), Vector3(2, 0.5f, 1));
}

TEST_F(GameObjectTest, SiblingIndexReordersChildren) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    // The order goes from a, b, c to c, a, b, which puts a at index 1. Moving a to the end then
    // gives c, b, a, with b at index 1.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(GameObjectTest, TemplatesBuildFreshTreesAndDeferAwakeToTheEnd) {
    // The root's Awake looks up a component added after it: the construction scope makes it
    // run only once the whole tree exists.
    bool sawChild = false;
    Templates::Register("Blocks/SolidBlock", [&](GameObject* parent) {
        // The name given here doesn't last: Instantiate names the root after the last part of the
        // template path, SolidBlock.
        GameObject* root = GameObject::Create("whatever", parent);
        Probe* p = root->AddComponent<Probe>(&journal, "Root");
        // The hook is set after AddComponent has returned, so it can fire only if Awake is held
        // back until the builder is done. Otherwise sawChild would stay false.
        p->onAwake = [&](Probe& self) {
            sawChild =
                self.GetComponentInChildren<Transform>() && self.transform()->childCount() == 1;
        };
        GameObject::Create("Child", root);
        return root;
    });
    EXPECT_TRUE(Templates::Has("Blocks/SolidBlock"));
    GameObject* parent = GameObject::Create("Field");
    GameObject* a = Object::Instantiate("Blocks/SolidBlock", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(sawChild);
    EXPECT_EQ(a->name, "SolidBlock");
    EXPECT_EQ(a->templateName, "Blocks/SolidBlock");
    EXPECT_EQ(a->parent(), parent);
    // Given an object instead of a name, Instantiate makes a separate object that carries the same
    // template name.
    GameObject* b = Object::Instantiate(a);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->templateName, "Blocks/SolidBlock");

    LogCapture log;
    // An unknown template gives null without logging, so callers have to check the result.
    EXPECT_EQ(Object::Instantiate("Blocks/Missing"), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GameObjectTest, LayersByName) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Item"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "Item");
    // Item sets bit 8 (256) and Default bit 0 (1), giving 257; the unknown name adds nothing to
    // the mask.
    EXPECT_EQ(LayerMask::GetMask({"Item", "Default", "Nope"}), (1 << 8) | 1);
}

TEST_F(GameObjectTest, HookExceptionsAreLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("A");
    Probe* bad = go->AddComponent<Probe>(nullptr, "");
    Probe* good = GameObject::Create("B")->AddComponent<Probe>(nullptr, "");
    // An exception in one hook must neither leave RunFrame nor keep the other object from its
    // update.
    bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    LogCapture log;
    engine.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(good->updates, 1);
}

TEST_F(GameObjectTest, EngineTeardownRunsDestroyHooks) {
    // Declared outside the block because the local engine's destructor still writes to it.
    Journal j;
    {
        Engine local;
        GameObject::Create("A")->AddComponent<Probe>(&j, "A");
    }
    // Start is missing because no frame ran, yet teardown still runs OnDisable before OnDestroy.
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

}  // namespace
}  // namespace Toffola::Platform
