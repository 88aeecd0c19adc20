/*
 * Runs the object pool inside a real engine on a virtual clock. The first frame makes inactive
 * copies for the entries in itemsToPool, GetPooledObject hands them out and PutBack returns them.
 * The active flag is what marks a copy as taken, so the tests steer the next pick by activating,
 * refusing or destroying copies. The settings tests write records into a temporary resources
 * folder to see how good and bad entries are read, and the last test holds the shipped record
 * against a list of names.
 */
#include "board/ObjectPooler.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/IPoolable.h"
#include "board/PoolSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/VirtualClock.h"
#include "platform/storage/Resources.h"

namespace Toffola::Scripts::System {
namespace {

using Platform::GameObject;
using Platform::Vector3;

// A pooled piece as the pool sees an item: a behaviour that may refuse to be handed out, with a
// picture node as its first child.
struct Piece : Platform::Behaviour, IPoolable {
    // True from the start so that a new copy can be handed out; a test clears it to make the pool
    // pass this one over.
    bool canBePooled = true;
    bool CanBePooled() const override { return canBePooled; }
};

class ObjectPoolerTest : public ::testing::Test {
  protected:
    Platform::Engine engine{std::make_unique<Platform::VirtualClock>()};
    // Not owned: it points to a component of a game object and dangles once that object is
    // destroyed.
    ObjectPooler* pooler = nullptr;

    void SetUp() override {
        Platform::Templates::Register("Item", [](GameObject* parent) {
            GameObject* go = GameObject::Create("Item", parent);
            go->AddComponent<Piece>();
            // Must be the first child, because the scale test looks at child 0 as the item's
            // picture.
            GameObject::Create("sprite", go);
            return go;
        });
        // Registered under a path but pooled under its last part: entries say
        // "Effects/FireworkSplash", while GetPooledObject is asked for "FireworkSplash".
        Platform::Templates::Register("Effects/FireworkSplash", [](GameObject* parent) {
            GameObject* go = GameObject::Create("FireworkSplash", parent);
            GameObject::Create("particles", go);
            return go;
        });
    }

    // A pooler with the given entries, started by one frame.
    void StartPooler(std::vector<ObjectPoolItem> entries) {
        GameObject* go = GameObject::Create("Pooler");
        pooler = go->AddComponent<ObjectPooler>();
        // Has to be set before the frame below, which starts the component. A pooler that starts
        // with an empty list reads the settings record instead.
        pooler->itemsToPool = std::move(entries);
        engine.RunFrame();
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        // Counts copies in use and idle ones alike, so handing one out does not change the result.
        for (const auto& p : pooler->pooledObjects)
            n += p->templateName == name ? 1 : 0;
        return n;
    }
};

TEST_F(ObjectPoolerTest, StartMakesInactiveCopiesUnderTheirGroupNodes) {
    Platform::LogCapture log;
    StartPooler({{"Item", "Items", 3, false},
                 {"Effects/FireworkSplash", "Effects", 2, true},
                 {"NoSuchTemplate", "Items", 4, true}});

    EXPECT_EQ(ObjectPooler::Instance, pooler);
    // 3 items and 2 effects. The unknown template asked for 4 but adds none; it is logged and the
    // other entries are still made.
    ASSERT_EQ(pooler->pooledObjects.size(), 5u);
    EXPECT_EQ(CountNamed("Item"), 3);
    EXPECT_EQ(CountNamed("FireworkSplash"), 2);
    EXPECT_TRUE(log.Contains("NoSuchTemplate"));
    Platform::Transform* items = pooler->transform()->Find("Pooled Objects/Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->childCount(), 3);
    EXPECT_FALSE(items->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(pooler->transform()->Find("Pooled Objects/Effects")->childCount(), 2);

    // Copies that exist already count toward the amount.
    pooler->itemsToPool[0].amountToPool = 4;
    // A second run tops the pool up: 4 wanted less 3 present makes one new copy, and it joins the
    // same group node.
    pooler->CreatePools();
    EXPECT_EQ(CountNamed("Item"), 4);
    EXPECT_EQ(items->childCount(), 4);

    Platform::Object::Destroy(pooler->gameObject());
    // Destroy takes effect during a frame, so the static Instance is checked only after one has
    // run.
    engine.RunFrame();
    EXPECT_EQ(ObjectPooler::Instance, nullptr);
}

TEST_F(ObjectPoolerTest, TakesInactiveObjectsInOrderAndExpandsOnlyWhenAllowed) {
    for (bool expand : {false, true}) {
        SCOPED_TRACE(expand);
        StartPooler({{"Item", "Items", 2, expand}});
        GameObject* first = pooler->GetPooledObject("Item");
        // The second argument says whether to activate the copy. Passing false leaves it looking
        // idle, which is why the pool offers it again below.
        GameObject* second = pooler->GetPooledObject("Item", false);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first, pooler->pooledObjects[0]->gameObject());
        EXPECT_TRUE(first->activeSelf());
        EXPECT_FALSE(second->activeSelf());  // handed out, left inactive as asked
        // second is still inactive, so it is handed out again.
        EXPECT_EQ(pooler->GetPooledObject("Item"), second);

        // Both copies are active now. Without expansion the answer is null and the count stays at
        // 2; with it a third copy is made and added to the pool.
        GameObject* third = pooler->GetPooledObject("Item");
        EXPECT_EQ(third != nullptr, expand);
        EXPECT_EQ(CountNamed("Item"), expand ? 3 : 2);
        if (third) {
            EXPECT_TRUE(third->activeSelf());
        }
        EXPECT_EQ(pooler->GetPooledObject("FireworkSplash"), nullptr);  // not pooled here

        // canBeActive takes the first object of the name, in use or not.
        EXPECT_EQ(pooler->GetPooledObject("Item", true, true), first);
        // Removes the pooler at once, so the next pass does not set up its own while this one is
        // still waiting to be destroyed.
        Platform::Object::DestroyImmediate(pooler->gameObject());
    }
}

TEST_F(ObjectPoolerTest, SkipsItemsThatMayNotBePooledAndDropsDestroyedOnes) {
    StartPooler({{"Item", "Items", 3, false}});
    GameObject* a = pooler->pooledObjects[0]->gameObject();
    GameObject* b = pooler->pooledObjects[1]->gameObject();
    GameObject* c = pooler->pooledObjects[2]->gameObject();
    a->GetComponent<Piece>()->canBePooled = false;
    // The first copy is inactive but refuses, so the search moves on to the second instead of
    // giving up.
    EXPECT_EQ(pooler->GetPooledObject("Item"), b);

    Platform::Object::Destroy(c);
    // The first copy refuses, the second is in use, the third is being destroyed and the entry may
    // not expand, which leaves nothing to hand out.
    EXPECT_EQ(pooler->GetPooledObject("Item"), nullptr);  // c is going: not handed out
    engine.RunFrame();
    // The list shrinks from 3 to 2 once the frame has carried out the destruction, so no pointer
    // to the dead copy stays behind.
    EXPECT_EQ(pooler->pooledObjects.size(), 2u);

    a->GetComponent<Piece>()->canBePooled = true;
    // The refusal is asked for anew on each request: the same copy becomes available as soon as it
    // agrees.
    EXPECT_EQ(pooler->GetPooledObject("Item"), a);
}

TEST_F(ObjectPoolerTest, PutBackDeactivatesAndRestoresAnItemsPictureScale) {
    StartPooler({{"Item", "Items", 1, false}, {"Effects/FireworkSplash", "Effects", 1, false}});
    GameObject* item = pooler->GetPooledObject("Item");
    GameObject* effect = pooler->GetPooledObject("FireworkSplash");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(effect, nullptr);
    item->GetChild(0)->transform()->SetLocalScale({0.2f, 0.3f, 1.0f});
    // Both pictures are scaled, but only the item's returns to one. The effect has to keep its 0.5
    // after being put back.
    effect->GetChild(0)->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});

    pooler->PutBack(item);
    pooler->PutBack(effect);
    // Null is accepted and ignored, so callers need not test for it first.
    pooler->PutBack(nullptr);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(item->GetChild(0)->transform()->localScale(), Vector3::one());
    EXPECT_EQ(effect->GetChild(0)->transform()->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    // With one copy and no expansion, getting the same object again shows that PutBack really
    // freed it.
    EXPECT_EQ(pooler->GetPooledObject("Item"), item);
}

// Pool settings from a real resources folder.
class PoolSettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path base_;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pool-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and base_ can
        // only be taken from pattern after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        std::filesystem::create_directories(base_ / "Settings");
        Platform::Resources::SetRoot(base_);
    }
    void TearDown() override {
        // The root is dropped before the folder it names is deleted.
        Platform::Resources::SetRoot({});
        std::filesystem::remove_all(base_);
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read. Opening it also truncates the file, so each write replaces the previous
        // record.
        std::ofstream(base_ / "Settings" / "PoolSettings.json") << text;
    }
};

TEST_F(PoolSettingsTest, AnEmptyPoolReadsTheSettingsRecord) {
    Write(R"({"itemsToPool": [{"objectToPool": "Item", "poolName": "Items", "amountToPool": 2,
                               "shouldExpand": true}]})");
    Platform::Engine engine{std::make_unique<Platform::VirtualClock>()};
    Platform::Templates::Register(
        "Item", [](GameObject* parent) { return GameObject::Create("Item", parent); });
    // itemsToPool is left empty on purpose here: that is what makes the first frame load the
    // record.
    auto* pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    engine.RunFrame();
    ASSERT_EQ(pooler->itemsToPool.size(), 1u);
    EXPECT_EQ(pooler->pooledObjects.size(), 2u);
    pooler->GetPooledObject("Item");
    pooler->GetPooledObject("Item");
    // The two calls above use up both copies, so this one can only be met by expanding, which
    // brings the pool to 3.
    EXPECT_NE(pooler->GetPooledObject("Item"), nullptr);
    EXPECT_EQ(pooler->pooledObjects.size(), 3u);
}

TEST_F(PoolSettingsTest, BadRecordsAreLoggedAndLoseOnlyTheBadEntries) {
    struct Case {
        std::string text;
        std::size_t entries;
        std::string logged;  // "" when nothing is wrong
    };
    // An entry that is not an object, has no template name or has an amount of the wrong type is
    // lost, while its good neighbours stay. Positions in messages count from 0, so the 7 is
    // itemsToPool[1].
    const Case cases[] = {
        {R"({"itemsToPool": [{"objectToPool": "Item", "amountToPool": -3}]})", 1, ""},
        {R"({"itemsToPool": [{"objectToPool": "Item"}, 7, {"amountToPool": 2}]})", 1,
         "itemsToPool[1] is not an object"},
        {R"({"itemsToPool": [{"objectToPool": "A", "amountToPool": "many"}, {"objectToPool": "B"}]})",
         1, "\"amountToPool\" has the wrong type"},
        {R"({"items": []})", 0, "needs an \"itemsToPool\" list"},
        {R"([1, 2])", 0, "needs an \"itemsToPool\" list"},
        {"{ not json", 0, "PoolSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        Platform::LogCapture log;
        PoolSettings settings = PoolSettings::Load();
        EXPECT_EQ(settings.itemsToPool.size(), c.entries);
        if (c.logged.empty())
            EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
        else
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, c.logged));
        // The amount of -3 keeps its entry and logs no error, but must not reach the pool as a
        // negative number.
        for (const ObjectPoolItem& e : settings.itemsToPool)
            EXPECT_GE(e.amountToPool, 0);
    }
    std::filesystem::remove(base_ / "Settings" / "PoolSettings.json");
    Platform::LogCapture log;
    // A missing record gives an empty list and a logged error instead of stopping the load.
    EXPECT_TRUE(PoolSettings::Load().itemsToPool.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Settings/PoolSettings"));
}

TEST(ShippedPoolSettingsTest, PoolsEveryNameTheBoardAsksFor) {
    Platform::Resources::SetRoot(std::filesystem::path(TOFFOLA_SOURCE_DIR) / "Resources");
    PoolSettings settings = PoolSettings::Load();
    // This test has no fixture to restore the root, so it is reset as soon as the settings are
    // loaded.
    Platform::Resources::SetRoot({});
    std::vector<std::string> names;
    for (const ObjectPoolItem& e : settings.itemsToPool) {
        // Without this flag a request beyond the prepared amount would return null.
        EXPECT_TRUE(e.shouldExpand) << e.objectToPool;
        // Reduces a template path to the short name that GetPooledObject is asked for, so the
        // comparison below uses the same form.
        names.push_back(Platform::Templates::NameOf(e.objectToPool));
    }
    for (const char* wanted :
         {"Item", "PACKAGE", "VERTICAL_STRIPED", "HORIZONTAL_STRIPED", "MULTICOLOR", "MARMALADE",
          "FireworkSplash", "FireworkSplashMulticolor"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

}  // namespace
}  // namespace Toffola::Scripts::System
