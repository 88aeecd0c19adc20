#include "tests/level_play/support/LevelWorld.h"

#include <algorithm>
#include <atomic>

#include <unistd.h>

#include "board/BlockTemplates.h"
#include "board/FieldBoard.h"
#include "board/Square.h"
#include "board/TargetEditorScriptable.h"
#include "board/TargetKinds.h"
#include "level_play/CrosssceneData.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldBoard;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;
using Scripts::Level::MatchGroup;

namespace {

// The process id keeps parallel test processes apart and the counter keeps worlds within one
// process apart. Removing the directory first clears what an earlier process with the same id may
// have left.
std::filesystem::path FreshDataDir() {
    static std::atomic<int> counter{0};
    auto dir =
        std::filesystem::temp_directory_path() /
        ("toffola-level-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool Plain(const Item* item) {
    return item && !item->destroying && item->currentType == ItemsTypes::NONE;
}

// The runs of three or more like plain items along rows and columns.
std::vector<std::vector<Item*>> Lines(const FieldBoard& f) {
    std::vector<std::vector<Item*>> lines;
    const int rows = f.fieldData.maxRows;
    const int cols = f.fieldData.maxCols;
    // A missing square, an empty one and an item that is not plain all give null, which breaks a
    // run.
    auto at = [&](int c, int r) -> Item* {
        Square* s = f.GetSquare(c, r);
        Item* it = s ? s->Item() : nullptr;
        return Plain(it) ? it : nullptr;
    };
    // The inner loop goes one step past the edge, where the null item closes a run that reaches
    // the border. Colours 1 1 1 2 store the three 1s at the fourth cell, restart the run with 2,
    // and drop that single item at the extra step. An item on a crossing row and column appears in
    // both lines.
    auto scan = [&](int outer, int inner, bool byRow) {
        for (int o = 0; o < outer; ++o) {
            std::vector<Item*> run;
            for (int i = 0; i <= inner; ++i) {
                Item* it = i < inner ? (byRow ? at(i, o) : at(o, i)) : nullptr;
                if (it && !run.empty() && run.back()->color == it->color) {
                    run.push_back(it);
                    continue;
                }
                if (run.size() >= 3) lines.push_back(run);
                run.clear();
                if (it) run.push_back(it);
            }
        }
    };
    scan(rows, cols, true);
    scan(cols, rows, false);
    return lines;
}

}  // namespace

void TestItem::Update() {
    // With fallFrames at 3 the item lands on its third update; 0 or 1 lands it on the first.
    if (!falling || --fallFrames > 0) return;
    SetFalling(false);
    if (owner) owner->Landed(*this);
}

void TestItem::GenColor() {
    AssignColor(Platform::Random::Range(0, owner ? owner->colorLimit : 5));
}

void TestItem::DestroyItem(bool, bool, Item*, bool) {
    // An item can be listed twice, for example in a row and a column; the second call stops here,
    // so its square is refilled once.
    if (destroying) return;
    SetDestroying(true);
    // A hanging item keeps its square and its destroying flag and gets no refill. Later calls stop
    // at the check above while that flag stays set.
    if (hangOnce) {
        hangOnce = false;
        return;
    }
    // Taken before the link is cut, because the refill at the end still needs the square.
    Square* sq = square.Get();
    if (sq && sq->Item() == this) sq->SetItem(nullptr);
    SetSquare(nullptr);
    Platform::Object::Destroy(gameObject());
    if (sq && owner) owner->Refill(*sq);
}

TestBoard::ItemFactory TestBoard::MakeItemFactory() {
    // The factory captures the board by plain pointer, so the board must outlive it.
    return [this](Square& square, bool falling, ItemsTypes type, int color) -> Item* {
        auto* go = Platform::GameObject::Create("Item", square.gameObject());
        // Touches find items by their collider on the item layer.
        go->layer = Platform::LayerMask::NameToLayer("Item");
        go->AddComponent<Platform::CircleCollider2D>()->radius = 0.5f;
        auto* item = go->AddComponent<TestItem>();
        // Its picture, as the item templates have it (the tutorial lifts it to another layer).
        auto* picture = Platform::GameObject::Create("Sprite", go);
        item->sprRenderer.emplace_back(picture->AddComponent<Platform::SpriteRenderer>());
        item->owner = this;
        item->SetCurrentType(type);
        // A negative colour asks the board to choose one; 0 and above are used as given.
        item->AssignColor(color >= 0 ? color : SafeColour(square));
        item->SetFalling(falling);
        item->fallFrames = fallFrames;
        item->field = square.GetField();
        item->SetSquare(&square);
        go->transform()->SetPosition(square.transform()->position());
        square.SetItem(item);
        return item;
    };
}

Platform::Routine TestBoard::FieldReady(FieldBoard&) {
    co_await Platform::NextFrame{};
    if (auto* controller = LevelManager::THIS) controller->SetWaitForPopup();
}

// Crossing lines are not merged: a row and a column that share an item become two groups, each
// with the same bonus.
std::vector<MatchGroup> TestBoard::GetCombines(FieldBoard& f) {
    std::vector<MatchGroup> groups;
    for (auto& line : Lines(f))
        groups.push_back({std::move(line), groupBonus});
    return groups;
}

std::vector<std::vector<Item*>> TestBoard::GetCombinedItems(FieldBoard& f) {
    return Lines(f);
}

// Returns the lowest colour that completes no line of three with the two nearest cells in each
// direction. With two 0s to the left and two 1s at the next lower rows, 0 and 1 are rejected and 2
// is returned.
int TestBoard::SafeColour(const Square& square) const {
    const FieldBoard* f = square.GetField();
    auto colourAt = [&](int c, int r) {
        Square* s = f ? f->GetSquare(c, r) : nullptr;
        Item* it = s ? s->Item() : nullptr;
        return Plain(it) ? it->color : -1;
    };
    for (int c = 0; c < colorLimit; ++c) {
        const int r = square.row;
        const int k = square.col;
        auto same = [&](int dc, int dr) { return colourAt(k + dc, r + dr) == c; };
        const bool line = (same(-1, 0) && same(-2, 0)) || (same(1, 0) && same(2, 0)) ||
                          (same(-1, 0) && same(1, 0)) || (same(0, -1) && same(0, -2)) ||
                          (same(0, 1) && same(0, 2)) || (same(0, -1) && same(0, 1));
        if (!line) return c;
    }
    // Eight neighbouring cells, two per blocked colour, can rule out four colours at most, so this
    // fallback is reached only when colorLimit is 4 or less.
    return 0;
}

// Runs entirely within the call: the items are destroyed, the call is recorded and the combo
// raised before `finished` is invoked, so the callback sees the updated state.
void TestBoard::DestroyPipeline(const std::vector<Item*>& items, const Scripts::System::Delays&,
                                std::function<void()> finished) {
    auto* controller = LevelManager::THIS;
    PipelineCall call{controller ? controller->destLoopIterations : 0, {}};
    // Each reference is tested again at its turn, so an item that has gone in the meantime is
    // skipped.
    std::vector<Platform::Ref<Item>> refs(items.begin(), items.end());
    for (const auto& ref : refs) {
        if (!ref) continue;
        call.nextTypes.push_back(ref->nextType);
        ref->destroyNext = false;
        ref->DestroyItem(true, true);
    }
    pipelineCalls.push_back(std::move(call));
    if (controller) controller->combo += comboPerPipeline;
    if (finished) finished();
}

void TestBoard::Refill(Square& square) {
    if (square.Item()) return;  // an enter square refills itself
    // The delay needs a controller to run the coroutine; without one the square is filled at once.
    if (auto* controller = LevelManager::THIS; controller && refillDelayFrames > 0)
        controller->StartCoroutine(RefillLater(&square, refillDelayFrames));
    else
        Fill(square);
}

Platform::Routine TestBoard::RefillLater(Platform::Ref<Square> square, int frames) {
    for (int i = 0; i < frames; ++i)
        co_await Platform::NextFrame{};
    // The square may have gone or received another item during the wait.
    if (square && !square->Item()) Fill(*square);
}

void TestBoard::Fill(Square& square) {
    int colour;
    // Each fill uses up one queued colour, even if it forms a line. With {2, 4} queued, the third
    // refill is the first to get a safe colour.
    if (!refillColours.empty()) {
        colour = refillColours.front();
        refillColours.erase(refillColours.begin());
    } else {
        colour = SafeColour(square);
    }
    square.GenItem(true, ItemsTypes::NONE, colour);
}

void TestBoard::Landed(TestItem& item) {
    if (!markOnLanding) return;
    FieldBoard* f = item.field.Get();
    if (!f) return;
    auto lines = Lines(*f);
    for (const auto& line : lines) {
        // Only lines through the landed item count, and each adds one to the combo, so completing
        // a row and a column adds two. Falling items count as members too, so three refills of one
        // line landing together add three.
        if (std::find(line.begin(), line.end(), &item) == line.end()) continue;
        for (Item* member : line)
            member->destroyNext = true;
        if (auto* controller = LevelManager::THIS) ++controller->combo;
    }
}

void TestBoard::HaltAnimator(Item& item) {
    // The position is stored instead of the item, so the record stays valid after the item is
    // destroyed.
    if (const Square* s = item.square.Get()) halted.emplace_back(s->col, s->row);
}

void TestBoard::SetHidden(Item& item, bool hidden) {
    if (auto* t = dynamic_cast<TestItem*>(&item)) t->hidden = hidden;
}

void TestBoard::PlayDirectionAnimation(Item&, std::function<void()> finished) {
    ++directionAnimations;
    // Called at once and without a check, so the caller must pass a non-empty function.
    finished();
}

LevelWorld::LevelWorld() : dataDir(FreshDataDir()) {
    Platform::PlayerPrefs::SetDataDirectory(dataDir);
    // The shipped square kinds and catalogue are read before the fixture folder, which has
    // neither, takes over the resources.
    Scripts::Blocks::BlockTemplates::Register();
    const auto catalogue = Scripts::Level::TargetEditorScriptable::Load().value();
    // Every kind in the catalogue creates a SwitchTarget, so whichever of them a level names, the
    // static flags decide whether its target is reached.
    for (const auto& kind : catalogue.targets)
        Scripts::TargetScripts::TargetKinds::Register(
            kind.name, []() -> std::unique_ptr<Scripts::TargetScripts::Target> {
                return std::make_unique<SwitchTarget>();
            });
    Platform::Resources::SetRoot(std::filesystem::path(TOFFOLA_SOURCE_DIR) /
                                 "tests/level_play/fixtures/resources");
    // Static members outlive a world, so values from an earlier test are cleared here.
    SwitchTarget::totalReached = false;
    SwitchTarget::sublevelReached = false;
    SwitchTarget::totalChecks = 0;
    Scripts::Level::CrosssceneData::passLevelCounter = 0;
    turnEndSubscription_ = LevelManager::OnTurnEnd.Subscribe([this] { ++turnEnds; });
}

LevelWorld::~LevelWorld() {
    // The subscribed callback writes to this object, so it must be removed before the object goes.
    LevelManager::OnTurnEnd.Unsubscribe(turnEndSubscription_);
    Platform::Resources::SetRoot({});
    Platform::PlayerPrefs::SetDataDirectory({});
    // With an error code the removal reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// Runs no frame itself, so a test can still adjust the board or the services before StartLevel
// runs the first one.
LevelManager* LevelWorld::MakeController() {
    Platform::Engine::ConstructionScope scope;
    auto* camera = Platform::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    controller = camera->AddComponent<LevelManager>();
    controller->services = services;
    controller->board = board;
    return controller;
}

bool LevelWorld::StartLevel(int n) {
    if (!controller) MakeController();
    // Both keys must be stored before the first frame, which reads them.
    Platform::PlayerPrefs::SetInt("OpenLevel", n);
    Platform::PlayerPrefs::SetInt("OpenLevelTest", 1);
    engine.RunFrame();  // Start: the map, which opens the test level at once
    // False means the level did not reach Playing within 30 seconds of engine time.
    return engine.RunUntil([this] { return controller->gameStatus() == GameState::Playing; }, 30.0);
}

bool LevelWorld::RunUntilSettled(double maxSeconds) {
    return engine.RunUntil([this] { return !controller->findMatchesStarted; }, maxSeconds);
}

// Null for a missing square, an empty one or an item that is not a TestItem. A controller must
// exist already.
TestItem* LevelWorld::ItemAt(int col, int row) const {
    auto* s = controller->GetSquare(col, row);
    return s ? dynamic_cast<TestItem*>(s->Item()) : nullptr;
}

void LevelWorld::Paint(int col, int row, int colour) const {
    if (auto* it = ItemAt(col, row)) it->AssignColor(colour);
}

// The square must exist. Its world position goes through the main camera, so the press takes the
// same screen path as real input.
void LevelWorld::Press(int col, int row) {
    const auto at = controller->GetSquare(col, row)->transform()->position();
    const auto p = Platform::Camera::main()->WorldToScreenPoint(at);
    Platform::Input::InjectPointerMove({p.x, p.y});
    Platform::Input::InjectPointerDown({p.x, p.y});
    engine.RunFrame();
}

void LevelWorld::Release() {
    // The pointer goes up wherever it last was, normally at the square given to Press.
    const auto p = Platform::Input::mousePosition();
    Platform::Input::InjectPointerUp({p.x, p.y});
    engine.RunFrame();
}

// The items are marked before FindMatches so that the cascade finds them; positions without an
// item are skipped. No frame is run here, so RunUntilSettled usually follows.
void LevelWorld::Move(const std::vector<std::pair<int, int>>& matched) {
    controller->DragBlocked(true);
    controller->SpendMove();
    for (auto [c, r] : matched)
        if (auto* it = ItemAt(c, r)) it->destroyNext = true;
    controller->FindMatches();
}

}  // namespace Toffola::Tests
