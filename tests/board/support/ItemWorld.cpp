#include "tests/board/support/ItemWorld.h"

#include <map>

#include "board/BlockTemplates.h"
#include "board/ItemGenerator.h"
#include "board/ItemTemplates.h"
#include "board/PoolBehaviour.h"
#include "board/Square.h"
#include "board/ThrivingBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Level::FieldData;
using Scripts::Level::SquareTypes;

// The invariants get callbacks, not values, so they follow field and host as these change. While a
// drag is blocked a swap may be moving items off their squares, and the rest check waits.
ItemWorld::ItemWorld()
    : level(std::make_shared<Scripts::Level::LevelData>(1)),
      invariants(
          engine, [this] { return field; }, [this] { return host && host->dragBlocked; }) {
    // A fixed seed makes random colours and choices repeat from run to run.
    Platform::Random::InitState(12345);
    Scripts::Blocks::BlockTemplates::Register();
    Scripts::Blocks::ThrivingBlock::blockCreated = false;
    Scripts::Items::ItemTemplates::Register();

    auto* cam = Platform::GameObject::Create("Main Camera");
    // Build and the pointer helpers reach this camera through Camera::main(), so it has to exist
    // before them.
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

ItemWorld::~ItemWorld() = default;

// Turns one string per row and one character per cell into field data. The first string sets the
// width, and the others must be at least as long. For {"..X", "S.."} there are 2 rows and 3
// columns, and the S lands at index 1 * 3 + 0 = 3.
FieldData ItemWorld::Layout(const std::vector<std::string>& cells) {
    FieldData data;
    data.maxRows = static_cast<int>(cells.size());
    data.maxCols = cells.empty() ? 0 : static_cast<int>(cells[0].size());
    data.levelSquares.assign(static_cast<std::size_t>(data.maxRows * data.maxCols), {});
    for (int r = 0; r < data.maxRows; ++r)
        for (int c = 0; c < data.maxCols; ++c) {
            auto& cell = data.levelSquares[static_cast<std::size_t>(r * data.maxCols + c)];
            // Column first, then row, the reverse of the order in which cells are indexed.
            cell.position = {c, r};
            cell.direction = {0, -1};
            cell.enterSquare = r == 0;
            const char k = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Characters without a meaning of their own give a plain empty square. S and W keep
            // that square and add an obstacle, while J and G replace the block set here, so this
            // line must come before them.
            cell.block = k == 'X' ? SquareTypes::NONE : SquareTypes::EmptySquare;
            if (k == 'S') cell.obstacle = SquareTypes::SolidBlock;
            if (k == 'W') cell.obstacle = SquareTypes::WireBlock;
            if (k == 'J') cell.block = SquareTypes::JellyBlock;
            // The comma keeps both assignments under the one condition.
            if (k == 'G') cell.block = SquareTypes::SugarSquare, cell.blockLayer = 2;
        }
    return data;
}

// Creates the field in the PrepareGame state, waits for it to ask for the popup, then switches to
// Playing, paints the colours and lets the board settle. Returns null if either wait runs out.
Scripts::Level::FieldBoard* ItemWorld::Build(const FieldData& data,
                                             const std::vector<std::string>& colours) {
    level->fields = {data};
    auto* go = Platform::GameObject::Create("Field");
    field = go->AddComponent<Scripts::Level::FieldBoard>();
    // The field brings its own context, which is filled in here and not replaced.
    field->context->levelData = level;
    field->context->onTurnEnd = &turnEnd;
    field->context->moveID = [this] { return host->moveID; };
    field->fieldData = data;
    // The host goes through this field's items in its Update, so it is told before any frame runs.
    host->field = field;
    Scripts::Items::ItemGenerator::Install(*field);
    host->state = ItemTestLevel::State::PrepareGame;
    field->CreateField();
    // The camera looks at the middle of the field.
    if (field->pivot) {
        auto c = field->pivot->transform()->position();
        Platform::Camera::main()->transform()->SetPosition({c.x, c.y, -10.0f});
    }
    // waitForPopup is set through the host's SetWaitForPopup; shown is false if that has not
    // happened within 10 seconds.
    const bool shown = engine.RunUntil([this] { return host->waitForPopup; }, 10.0);
    host->state = ItemTestLevel::State::Playing;
    // Painting waits until the field has appeared, as it recolours items that already stand on
    // their squares.
    if (shown) Paint(colours);
    if (shown && RunUntilSettled()) return field;
    // Also told to whoever watches the board, for callers that do not look at the result.
    invariants.violations.push_back("the new field did not settle: " + Busy());
    return nullptr;
}

// Digits set colours by row and column. "01.2" paints columns 0, 1 and 3 with colours 0, 1 and 2
// and leaves column 2 as it was; cells without an item are passed over.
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

// Puts an item of the named pool on a square in place of the one there, without running a frame.
// The position must name a square of the built field. A negative colour keeps whatever the pooled
// item has.
Item* ItemWorld::Place(const std::string& poolName, int col, int row, int colour) {
    Square* s = At(col, row);
    if (Item* old = s->Item()) {
        // The old item goes straight back to the pool without DestroyItem, so there is no
        // destruction to wait for.
        old->OnDestroyItem(*old);
        Item::ReturnToPool(old->gameObject());
    }
    auto* go = pool->GetPooledObject(poolName);
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (!it) return nullptr;
    go->transform()->SetLocalScale({0.42f, 0.42f, 1.0f});
    it->field = field;
    it->SetSquare(s);
    if (colour >= 0) it->SetColor(colour);
    auto at = s->transform()->position();
    // x and y must match the square or the rest check would complain; z moves the item towards the
    // camera, which stands at -10.
    go->transform()->SetPosition({at.x, at.y, -0.2f});
    s->SetItem(it);
    return it;
}

// Tests think in world positions, but the input layer takes screen points.
void ItemWorld::MovePointer(Platform::Vector3 world) {
    auto p = Platform::Camera::main()->WorldToScreenPoint(world);
    Platform::Input::InjectPointerMove({p.x, p.y});
}

void ItemWorld::PressOn(int col, int row) {
    auto at = At(col, row)->transform()->position();
    auto p = Platform::Camera::main()->WorldToScreenPoint(at);
    Platform::Input::InjectPointerDown({p.x, p.y});
    // The host looks for a press in its Update, so the drag starts only when a frame runs.
    RunFrames(1);
}

void ItemWorld::Release() {
    // Releases where the pointer is now, so letting go adds no movement of its own.
    auto p = Platform::Input::mousePosition();
    Platform::Input::InjectPointerUp({p.x, p.y});
    RunFrames(1);
}

// Presses on a square, moves by dx and dy in world units and lets go. The frames after the swap
// are left to the caller, who can run until the board settles.
void ItemWorld::Drag(int col, int row, float dx, float dy) {
    PressOn(col, row);
    auto at = At(col, row)->transform()->position();
    MovePointer({at.x + dx, at.y + dy, 0.0f});
    // These frames must come before the release, because the host then ends the drag and clears
    // the item's switchDirection.
    RunFrames(2);
    Release();
}

void ItemWorld::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        engine.RunFrame();
}

// True once 31 frames in a row were calm, false if maxSeconds ran out first. After a swap this
// takes about twice as long, since the host needs its own 31 calm frames to lift the drag block,
// and until then the board counts as busy here.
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

// Tests the same conditions as RunUntilSettled and puts them into words, for example "drag
// blocked; Item at 2,3 falling needFall; " with the column before the row. Empty when nothing is
// busy at this moment.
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

}  // namespace Toffola::Tests
