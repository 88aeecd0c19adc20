#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LevelData.h"
#include "board/ObjectPooler.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "tests/board/support/BoardInvariants.h"
#include "tests/board/support/ItemTestLevel.h"

namespace Toffola::Tests {

// A scene for item tests on the virtual clock: a camera, the object pool with the item
// templates, the stand-in level controller and one field built from a picture of its cells:
//   '.' a plain square   'X' a hole   'S' a solid block   'W' a wire   'J' jelly
//   'G' sugar of two levels
// Every column enters at its first row and falls down. Digits in `colours` paint the items.
class ItemWorld {
  public:
    ItemWorld();
    ~ItemWorld();

    Platform::Event<> turnEnd;
    Platform::Engine engine;
    std::shared_ptr<Scripts::Level::LevelData> level;
    Scripts::Level::FieldBoard* field = nullptr;
    ItemTestLevel* host = nullptr;
    Scripts::System::ObjectPooler* pool = nullptr;

    // The field data for `cells` (rows of equal length); `edit` may change it before the build.
    static Scripts::Level::FieldData Layout(const std::vector<std::string>& cells);
    // Builds the field, runs until its first matches are gone and everything rests, then
    // paints `colours` (rows like `cells`; a digit sets the item's colour, anything else keeps
    // it). Null when the field does not settle (also noted in invariants.violations).
    Scripts::Level::FieldBoard* Build(const Scripts::Level::FieldData& data,
                                      const std::vector<std::string>& colours = {});
    void Paint(const std::vector<std::string>& colours);

    Scripts::Blocks::Square* At(int col, int row) const { return field->GetSquare(col, row); }
    Scripts::Items::Item* ItemAt(int col, int row) const;
    // Replaces the item at (col, row) by a fresh one from the pool entry `poolName`, coloured
    // `colour` when it has a colour.
    Scripts::Items::Item* Place(const std::string& poolName, int col, int row, int colour = -1);

    // The player's pointer: press on the item at (col, row), move by (dx, dy) world units, and
    // release after the swap has had time to run.
    void Drag(int col, int row, float dx, float dy);
    void PressOn(int col, int row);
    void MovePointer(Platform::Vector3 world);
    void Release();

    // Runs frames until nothing falls, is destroyed or is swapped (bounded).
    bool RunUntilSettled(double maxSeconds = 10.0);
    // What keeps the board from settling, for failure messages.
    std::string Busy() const;
    void RunFrames(int n);

    // The board is checked after every frame from now on; violations are collected there.
    void WatchInvariants() { invariants.Watch(); }
    BoardInvariants invariants;
};

}  // namespace Toffola::Tests
