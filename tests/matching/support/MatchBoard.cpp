/*
 * Builds a field from text: one string per row, one character per cell, and optional strings of
 * the same shape for the direction of each cell. The constructor installs an item factory in the
 * level context, turns the text into FieldData and creates a FieldBoard from both; the factory
 * reads the same text again when it is asked for an item. At and Cells then translate between
 * items and (col, row) positions.
 */
#include "tests/matching/support/MatchBoard.h"

#include "board/BlockTemplates.h"
#include "board/Square.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace Toffola::Tests {

using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldData;
using Scripts::Level::SquareTypes;

namespace {

// A plain item whose new colour is any of six, as a level of six colours draws it.
class PaintedItem : public Item {
  public:
    void GenColor() override { AssignColor(Platform::Random::Range(0, 6)); }
};

// A digit sets the colour; any other character gives colour 0 and may set one special state. So
// '3' is a plain item of colour 3, and 'x' is one of colour 0 that cannot be combined.
void Describe(char c, Item& item) {
    item.AssignColor(c >= '0' && c <= '9' ? c - '0' : 0);
    switch (c) {
        case 'I':
            item.SetCurrentType(ItemsTypes::INGREDIENT);
            break;
        case 'M':
            item.SetCurrentType(ItemsTypes::MULTICOLOR);
            break;
        case 'x':
            item.SetCombinable(false);
            break;
        case 'f':
            item.SetFalling(true);
            break;
        case 'd':
            item.SetDestroying(true);
            break;
        case 'j':
            item.JustCreatedItem(true);
            break;
        default:
            break;
    }
}

}  // namespace

MatchBoard::MatchBoard(std::vector<std::string> rows, std::vector<std::string> directions)
    : context(std::make_shared<Scripts::Level::LevelContext>()), rows_(std::move(rows)) {
    Scripts::Blocks::BlockTemplates::Register();
    // Captures this and looks into rows_ on each call, so the board must stay at its address while
    // the field can ask for items. The requested kind is ignored: the character at the square
    // decides.
    context->genItem = [this](Square& square, bool falling, ItemsTypes, int) -> Item* {
        const char c =
            rows_[static_cast<std::size_t>(square.row)][static_cast<std::size_t>(square.col)];
        // '.' is a square without an item and '#' is no square at all; neither gets one.
        if (c == '.' || c == '#') return nullptr;
        auto* go = Platform::GameObject::Create("item", nullptr);
        auto* item = go->AddComponent<PaintedItem>();
        // Set before Describe runs, so that an 'f' cell ends up falling even when the caller
        // passes false.
        item->SetFalling(falling);
        item->field = square.GetField();
        item->SetSquare(&square);
        Describe(c, *item);
        go->transform()->SetPosition(square.transform()->position());
        // The link is made both ways: the item was given its square above, and here the square
        // gets its item.
        square.SetItem(item);
        return item;
    };

    FieldData data;
    data.maxRows = static_cast<int>(rows_.size());
    // The first row sets the width. The other rows, and the direction strings if there are any,
    // must be at least as long, since they are indexed without a check.
    data.maxCols = rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
    data.levelSquares.assign(static_cast<std::size_t>(data.maxRows * data.maxCols), {});
    for (int r = 0; r < data.maxRows; ++r)
        for (int c = 0; c < data.maxCols; ++c) {
            // Cells lie row by row: with 5 columns, column 2 of row 1 is index 7.
            auto& cell = data.levelSquares[static_cast<std::size_t>(r * data.maxCols + c)];
            cell.block = rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#'
                             ? SquareTypes::NONE
                             : SquareTypes::EmptySquare;
            cell.position = {c, r};
            const char d =
                directions.empty()
                    ? 'v'
                    : directions[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Any character besides '^', '<' and '>' means down, which is (0, -1), and so does
            // leaving the directions out.
            cell.direction = d == '^'   ? Scripts::Level::IntVector2{0, 1}
                             : d == '<' ? Scripts::Level::IntVector2{-1, 0}
                             : d == '>' ? Scripts::Level::IntVector2{1, 0}
                                        : Scripts::Level::IntVector2{0, -1};
        }

    auto* go = Platform::GameObject::Create("Field", nullptr);
    field = go->AddComponent<Scripts::Level::FieldBoard>();
    // Context and data must be in place before CreateField, which builds the field from them.
    field->context = context;
    field->fieldData = data;
    field->CreateField();
}

MatchBoard::~MatchBoard() = default;

// Null stands both for a position without a square and for a square without an item.
Item* MatchBoard::At(int col, int row) const {
    const Square* s = field->GetSquare(col, row);
    return s ? s->Item() : nullptr;
}

std::vector<std::pair<int, int>> MatchBoard::Cells(const std::vector<Item*>& items) {
    std::vector<std::pair<int, int>> cells;
    for (const Item* item : items) {
        const Square* s = item ? item->square.Get() : nullptr;
        // Null items and items without a square become (-1, -1) instead of being dropped, so the
        // result keeps the length and order of the input.
        cells.emplace_back(s ? s->col : -1, s ? s->row : -1);
    }
    return cells;
}

}  // namespace Toffola::Tests
