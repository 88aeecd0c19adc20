#pragma once

#include <memory>
#include <string>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/Event.h"

namespace Toffola::Tests {

// An engine on the virtual clock with the block templates registered, and fields built from
// fixture records. Items are made by a small factory standing in for the item code's: each is
// an Item on its own object, placed on its square, coloured by `ColourFor` unless given one.
class BoardWorld {
  public:
    BoardWorld();
    ~BoardWorld();

    Platform::Event<> turnEnd;  // outlives the engine, as the controller's static event does
    Platform::Engine engine;
    std::shared_ptr<Scripts::Level::LevelContext> context;
    int moveID = 0;
    bool regenLevel = false;
    int itemsMade = 0;

    // Field `index` of the fixture level record, built.
    Scripts::Level::FieldBoard* Build(const std::string& fixture, int index = 0);
    Scripts::Level::FieldBoard* Build(const Scripts::Level::FieldData& data);

    // A colour pattern with no three in a line.
    static int ColourFor(int row, int col) { return (row % 2 == 0 ? col : col + 2) % 4; }
};

}  // namespace Toffola::Tests
