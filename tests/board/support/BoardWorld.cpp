/*
 * Builds fields on a bare engine, without pool or level controller. The constructor fills one
 * shared level context with callbacks that read this object's members, so a test steers the fields
 * by setting those members. Each built field gets that same context, and items come from the
 * factory in it. The factory also remembers each item it makes, which is how the destroy helpers
 * know when removal is over.
 */
#include "tests/board/support/BoardWorld.h"

#include <algorithm>

#include "board/BlockTemplates.h"
#include "board/ThrivingBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/board/support/BoardFixtures.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;

BoardWorld::BoardWorld() : context(std::make_shared<Scripts::Level::LevelContext>()) {
    Scripts::Blocks::BlockTemplates::Register();
    // A static flag that would otherwise carry over from a world built earlier in the same
    // process.
    Scripts::Blocks::ThrivingBlock::blockCreated = false;
    context->onTurnEnd = &turnEnd;
    context->moveID = [this] { return moveID; };
    context->regenLevel = [this] { return regenLevel; };
    context->stopFall = [this] { return holdFalls; };
    context->genItem = [this](Square& square, bool falling, ItemsTypes type, int color) -> Item* {
        auto* go = Platform::GameObject::Create("item", nullptr);
        auto* item = go->AddComponent<Item>();
        item->SetCurrentType(type);
        // A negative colour selects the pattern: row 1, column 3 gives (3 + 2) % 4 = 1.
        item->AssignColor(color >= 0 ? color : ColourFor(square.row, square.col));
        item->SetFalling(falling);
        item->field = square.GetField();
        item->SetSquare(&square);
        go->transform()->SetPosition(square.transform()->position());
        // The link is set from both sides, item to square above and square to item here; the board
        // must agree on both.
        square.SetItem(item);
        ++itemsMade;
        made_.emplace_back(item);
        return item;
    };
}

BoardWorld::~BoardWorld() = default;

Scripts::Level::FieldBoard* BoardWorld::Build(const std::string& fixture, int index) {
    auto level = LoadFixtureLevel(fixture);
    // Null when the record could not be read or has no field at this index.
    if (!level || index >= static_cast<int>(level->fields.size())) return nullptr;
    return Build(level->fields[static_cast<std::size_t>(index)]);
}

Scripts::Level::FieldBoard* BoardWorld::Build(const Scripts::Level::FieldData& data) {
    auto* go = Platform::GameObject::Create("Field", nullptr);
    auto* field = go->AddComponent<Scripts::Level::FieldBoard>();
    field->context = context;
    field->fieldData = data;
    // CreateField takes no arguments, so context and data have to be on the field before it runs.
    field->CreateField();
    return field;
}

void BoardWorld::Destroy(Item* item) {
    if (item) item->DestroyItem();
    FinishDestroying();
}

void BoardWorld::FinishDestroying() {
    const bool held = holdFalls;
    // The context's stopFall callback reads this flag, so no item falls while the engine runs. The
    // caller's value is put back afterwards, and a hold set by the test survives.
    holdFalls = true;
    engine.RunUntil(
        [this] {
            // An empty reference counts as finished. The wait gives up at the limit of 2.0 even if
            // an item is still being destroyed.
            return std::none_of(made_.begin(), made_.end(),
                                [](const auto& it) { return it && it->destroying; });
        },
        2.0);
    holdFalls = held;
}

}  // namespace Toffola::Tests
