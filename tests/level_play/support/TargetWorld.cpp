/*
 * Reports destroyed items and their squares to the level's target during a test cascade, and
 * prepares a level world to play on such a board. DestroyPipeline looks the target up through the
 * LevelManager singleton, runs the base pipeline between the item report and the square report,
 * and ends by refilling empty squares. The TargetWorld constructor must run before a level is
 * started, as it sets the resource root, registers the targets and installs the board.
 */
#include "tests/level_play/support/TargetWorld.h"

#include <filesystem>

#include "board/FieldBoard.h"
#include "board/LevelData.h"
#include "board/Square.h"
#include "level_play/TargetRegistry.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;

void TargetBoard::DestroyPipeline(const std::vector<Item*>& items,
                                  const Scripts::System::Delays& delays,
                                  std::function<void()> finished) {
    auto* controller = Scripts::Level::LevelManager::THIS;
    auto* target =
        controller && controller->levelData ? controller->levelData->GetTargetObject() : nullptr;
    // Collected before the base pipeline runs, while each item still leads to its square. They are
    // held as Ref and tested again afterwards, so a square gone by then is left out of the hit
    // list.
    std::vector<Platform::Ref<Square>> squares;
    for (Item* item : items) {
        if (!item) continue;
        if (target) target->CheckItems(std::span<Item* const>(&item, 1));
        if (Square* s = item->square.Get()) squares.emplace_back(s);
    }
    TestBoard::DestroyPipeline(items, delays, std::move(finished));
    std::vector<Square*> hit;
    for (const auto& ref : squares)
        if (ref) hit.push_back(ref.Get());
    // The target is told first, so it sees the squares before DestroyBlock changes them.
    if (target && !hit.empty()) target->CheckSquares(hit);
    for (Square* s : hit)
        s->DestroyBlock();
    if (controller)
        if (auto* field = controller->field()) FillEmpty(*field);
}

void TargetBoard::FillEmpty(Scripts::Level::FieldBoard& field) {
    for (Square* s : field.GetEmptySquares())
        Refill(*s);
}

TargetWorld::TargetWorld() {
    Platform::Resources::SetRoot(std::filesystem::path(TOFFOLA_SOURCE_DIR) /
                                 "tests/level_play/fixtures/targets");
    Scripts::TargetScripts::TargetRegistry::Register();
    // The member initialiser has already created the board by the time this body runs.
    world.board = board;
}

Scripts::TargetScripts::Target* TargetWorld::target() const {
    auto* c = world.controller;
    return c && c->levelData ? c->levelData->GetTargetObject() : nullptr;
}

void TargetWorld::Paint(const std::vector<std::pair<int, int>>& cells, int colour) const {
    for (auto [c, r] : cells)
        world.Paint(c, r, colour);
}

bool TargetWorld::Move(const std::vector<std::pair<int, int>>& cells) {
    world.Move(cells);
    return world.RunUntilSettled();
}

}  // namespace Toffola::Tests
