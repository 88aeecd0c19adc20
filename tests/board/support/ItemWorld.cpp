#include "tests/board/support/ItemWorld.h"

#include <gtest/gtest.h>

#include <map>

#include "board/BlockTemplates.h"
#include "board/ItemGenerator.h"
#include "board/ItemTemplates.h"
#include "board/PoolBehaviour.h"
#include "board/Square.h"
#include "board/ThrivingBlock.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Level::FieldData;
using Scripts::Level::SquareTypes;

ItemWorld::ItemWorld() : level(std::make_shared<Scripts::Level::LevelData>(1)) {
    Platform::Random::InitState(12345);
    Scripts::Blocks::BlockTemplates::Register();
    Scripts::Blocks::ThrivingBlock::blockCreated = false;
    Scripts::Items::ItemTemplates::Register();

    auto* cam = Platform::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Platform::Camera>()->orthographicSize = 7.0f;
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});

    auto* poolObject = Platform::GameObject::Create("Pooler");
    pool = poolObject->AddComponent<Scripts::System::ObjectPooler>();
    pool->itemsToPool = {{"Item", "Items", 40, true, false},
                         {"PACKAGE", "Bonus", 2, true, false},
                         {"VERTICAL_STRIPED", "Bonus", 2, true, false},
                         {"HORIZONTAL_STRIPED", "Bonus", 2, true, false},
                         {"MULTICOLOR", "Bonus", 2, true, false},
                         {"MARMALADE", "Bonus", 2, true, false},
                         {"SPIRAL", "Bonus", 2, true, false},
                         {"TimeBomb", "Bonus", 2, true, false},
                         {"Ingredient_0", "Ingredients", 2, true, false},
                         {"Ingredient_1", "Ingredients", 2, true, false},
                         {"FireworkSplash", "Effects", 4, true, false},
                         {"FireworkSplashMulticolor", "Effects", 1, true, false}};
    host = Platform::GameObject::Create("LevelManager")->AddComponent<ItemTestLevel>();
    level->limitType = Scripts::Level::LIMIT::MOVES;
    level->limit = 20;
    level->colorLimit = 5;
}

ItemWorld::~ItemWorld() {
    if (hook_ >= 0) engine.RemovePhaseHook(hook_);
}

FieldData ItemWorld::Layout(const std::vector<std::string>& cells) {
    FieldData data;
    data.maxRows = static_cast<int>(cells.size());
    data.maxCols = cells.empty() ? 0 : static_cast<int>(cells[0].size());
    data.levelSquares.assign(static_cast<std::size_t>(data.maxRows * data.maxCols), {});
    for (int r = 0; r < data.maxRows; ++r)
        for (int c = 0; c < data.maxCols; ++c) {
            auto& cell = data.levelSquares[static_cast<std::size_t>(r * data.maxCols + c)];
            cell.position = {c, r};
            cell.direction = {0, -1};
            cell.enterSquare = r == 0;
            const char k = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            cell.block = k == 'X' ? SquareTypes::NONE : SquareTypes::EmptySquare;
            if (k == 'S') cell.obstacle = SquareTypes::SolidBlock;
            if (k == 'W') cell.obstacle = SquareTypes::WireBlock;
            if (k == 'J') cell.block = SquareTypes::JellyBlock;
        }
    return data;
}

Scripts::Level::FieldBoard* ItemWorld::Build(const FieldData& data,
                                             const std::vector<std::string>& colours) {
    level->fields = {data};
    auto* go = Platform::GameObject::Create("Field");
    field = go->AddComponent<Scripts::Level::FieldBoard>();
    field->context->levelData = level;
    field->context->onTurnEnd = &turnEnd;
    field->context->moveID = [this] { return host->moveID; };
    field->fieldData = data;
    host->field = field;
    Scripts::Items::ItemGenerator::Install(*field);
    host->state = ItemTestLevel::State::PrepareGame;
    field->CreateField();
    // The camera looks at the middle of the field.
    if (field->pivot) {
        auto c = field->pivot->transform()->position();
        Platform::Camera::main()->transform()->SetPosition({c.x, c.y, -10.0f});
    }
    EXPECT_TRUE(engine.RunUntil([this] { return host->waitForPopup; }, 10.0));
    host->state = ItemTestLevel::State::Playing;
    Paint(colours);
    EXPECT_TRUE(RunUntilSettled());
    return field;
}

void ItemWorld::Paint(const std::vector<std::string>& colours) {
    for (std::size_t r = 0; r < colours.size(); ++r)
        for (std::size_t c = 0; c < colours[r].size(); ++c) {
            const char k = colours[r][c];
            Item* it = ItemAt(static_cast<int>(c), static_cast<int>(r));
            if (it && k >= '0' && k <= '9') it->SetColor(k - '0');
        }
}

Item* ItemWorld::ItemAt(int col, int row) const {
    Square* s = field ? field->GetSquare(col, row) : nullptr;
    return s ? s->Item() : nullptr;
}

Item* ItemWorld::Place(const std::string& poolName, int col, int row, int colour) {
    Square* s = At(col, row);
    if (Item* old = s->Item()) {
        old->OnDestroyItem(*old);
        Item::ReturnToPool(old->gameObject());
    }
    auto* go = pool->GetPooledObject(poolName);
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (!it) return nullptr;
    go->transform()->SetLocalScale({0.42f, 0.42f, 1.0f});
    it->field = field;
    it->square = s;
    if (colour >= 0) it->SetColor(colour);
    auto at = s->transform()->position();
    go->transform()->SetPosition({at.x, at.y, -0.2f});
    s->SetItem(it);
    return it;
}

void ItemWorld::MovePointer(Platform::Vector3 world) {
    auto p = Platform::Camera::main()->WorldToScreenPoint(world);
    Platform::Input::InjectPointerMove({p.x, p.y});
}

void ItemWorld::PressOn(int col, int row) {
    auto at = At(col, row)->transform()->position();
    auto p = Platform::Camera::main()->WorldToScreenPoint(at);
    Platform::Input::InjectPointerDown({p.x, p.y});
    RunFrames(1);
}

void ItemWorld::Release() {
    auto p = Platform::Input::mousePosition();
    Platform::Input::InjectPointerUp({p.x, p.y});
    RunFrames(1);
}

void ItemWorld::Drag(int col, int row, float dx, float dy) {
    PressOn(col, row);
    auto at = At(col, row)->transform()->position();
    MovePointer({at.x + dx, at.y + dy, 0.0f});
    RunFrames(2);
    Release();
}

void ItemWorld::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        engine.RunFrame();
}

bool ItemWorld::RunUntilSettled(double maxSeconds) {
    int quiet = 0;
    return engine.RunUntil(
        [&] {
            bool busy = host->dragBlocked || host->StopFall();
            for (Item* it : field->GetItems())
                busy = busy || it->falling || it->needFall || it->destroying;
            // Settled once quiet for longer than an item's wait after landing and its check.
            quiet = busy ? 0 : quiet + 1;
            return quiet > 30;
        },
        maxSeconds);
}

std::string ItemWorld::Busy() const {
    std::string out;
    if (host->dragBlocked) out += "drag blocked; ";
    if (host->StopFall()) out += "falling held; ";
    for (Item* it : field->GetItems())
        if (it->falling || it->needFall || it->destroying)
            out += it->gameObject()->name + " at " + std::to_string(it->square->col) + "," +
                   std::to_string(it->square->row) + (it->falling ? " falling" : "") +
                   (it->needFall ? " needFall" : "") + (it->destroying ? " destroying" : "") + "; ";
    return out;
}

void ItemWorld::WatchInvariants() {
    if (hook_ < 0)
        hook_ = engine.AddPhaseHook(Platform::FramePhase::Cleanup, [this] { CheckInvariants(); });
}

void ItemWorld::CheckInvariants() {
    auto fail = [&](const std::string& what) {
        violations.push_back("frame " + std::to_string(Platform::Time::frameCount()) + ": " + what);
    };
    std::map<const Item*, const Square*> named;
    for (const auto& ref : field->squaresArray) {
        const Square* s = ref.Get();
        const Item* it = s ? s->Item() : nullptr;
        if (!it) continue;
        if (!named.emplace(it, s).second) fail("two squares name one item");
        if (!it->gameObject()->activeInHierarchy()) fail("a square names a pooled item");
        if (it->square.Get() != s && !it->destroying) fail("an item does not know its square");
    }
    int active = 0;
    for (const auto& p : pool->pooledObjects) {
        auto* marker = p.Get();
        Item* it = marker ? marker->GetComponent<Item>() : nullptr;
        if (!it || !it->gameObject()->activeInHierarchy()) continue;
        ++active;
        const bool inFlight = it->falling || it->needFall || it->destroying || it->fallingID;
        if (!named.count(it) && !inFlight) fail("an item is on no square");
    }
    if (active < static_cast<int>(named.size())) fail("a square names an item the pool lost");
    // An item resting for more than a few frames (past its wait after landing) sits on its
    // square; a swap moves items on purpose, so the check waits for the drag block to lift.
    std::erase_if(restingFrames_, [](const auto& e) { return !e.first; });
    for (const auto& [it, s] : named) {
        auto found = std::find_if(restingFrames_.begin(), restingFrames_.end(),
                                  [&](const auto& e) { return e.first.Get() == it; });
        if (found == restingFrames_.end()) {
            restingFrames_.emplace_back(const_cast<Item*>(it), 0);
            found = restingFrames_.end() - 1;
        }
        const bool moving = it->falling || it->needFall || it->destroying || host->dragBlocked;
        found->second = moving ? 0 : found->second + 1;
        if (found->second > 20) {
            auto a = it->transform()->position();
            auto b = s->transform()->position();
            if (std::abs(a.x - b.x) > 1e-3f || std::abs(a.y - b.y) > 1e-3f)
                fail("a resting item is off its square: " + it->gameObject()->name + " at " +
                     std::to_string(a.x) + "," + std::to_string(a.y) + " square " +
                     std::to_string(b.x) + "," + std::to_string(b.y));
        }
    }
}

}  // namespace Toffola::Tests
