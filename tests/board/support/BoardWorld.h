#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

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

    // Destroys `item` as the game does and runs until its removal is complete (a physics step
    // later), with falling held so that the emptied squares stay empty to look at.
    void Destroy(Scripts::Items::Item* item);
    // Runs, with falling held, until no item made here is still being destroyed.
    void FinishDestroying();
    bool holdFalls = false;

    // A colour pattern with no three in a line.
    static int ColourFor(int row, int col) { return (row % 2 == 0 ? col : col + 2) % 4; }

  private:
    std::vector<Platform::Ref<Scripts::Items::Item>> made_;
};

}  // namespace Toffola::Tests
