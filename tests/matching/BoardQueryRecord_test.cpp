// The answers of the board queries on many seeded random boards, against a record taken from an
// earlier, plainly written version of the match finder and the move-hint scanner: every
// group with its bonus, counts and members in order, the raw lines, the groups around every
// item, and the move hint (also with colours skipped at random). A speed-up of the queries
// must leave every answer as it was.
//
// Boards mix plain items of six colours with ingredients, multicolours, non-combinable,
// falling, dying and entering items, bonuses, empty squares, holes and borders.
//
// To take the record afresh (only when an answer changes on purpose):
//   TOFFOLA_WRITE_RECORD=1 build/release/tests/matching/matching_tests
//     --gtest_filter='BoardQueryRecord*'
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/Item.h"
#include "board/Square.h"
#include "matching/AI.h"
#include "matching/CombineManager.h"
#include "matching/ItemCombineBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/storage/Resources.h"
#include "tests/matching/support/MatchBoard.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::System::Combiner::Combine;
using Scripts::System::Combiner::CombineManager;

constexpr const char* kRecord = TOFFOLA_SOURCE_DIR "/tests/matching/data/board_queries.txt";
constexpr int kBoards = 400;

struct Board {
    std::vector<std::string> rows;
    std::vector<std::string> directions;
    std::vector<std::pair<int, ItemsTypes>> bonuses;  // cell index -> bonus kind
};

// Board `seed`: its size, how many specials and borders it has, then its cells.
Board RandomBoard(int seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const int sides[] = {3, 4, 5, 6, 7, 8, 8, 9, 9, 10, 12, 16};
    const int cols = seed % 50 == 49 ? 32 : sides[pick(12)];
    const int rows = seed % 50 == 49 ? 32 : sides[pick(12)];
    const int colours = 3 + pick(4);                    // fewer colours: more lines and moves
    const int specials = seed % 3 == 0 ? 0 : pick(15);  // in a hundred
    const int borders = seed % 4 == 0 ? pick(30) : 0;   // in a hundred
    const int bonuses = seed % 5 == 0 ? 0 : pick(12);   // in a hundred
    constexpr char kSpecials[] = "IMxfdj.#";
    constexpr char kDirections[] = "^<>";
    constexpr ItemsTypes kBonuses[] = {ItemsTypes::VERTICAL_STRIPED, ItemsTypes::HORIZONTAL_STRIPED,
                                       ItemsTypes::PACKAGE, ItemsTypes::MARMALADE,
                                       ItemsTypes::TimeBomb};
    Board b;
    for (int r = 0; r < rows; ++r) {
        std::string row, directions;
        for (int c = 0; c < cols; ++c) {
            char cell = static_cast<char>('0' + pick(colours));
            if (pick(100) < specials)
                cell = kSpecials[pick(8)];
            else if (pick(100) < bonuses)
                b.bonuses.emplace_back(r * cols + c, kBonuses[pick(5)]);
            row += cell;
            directions += pick(100) < borders ? kDirections[pick(3)] : 'v';
        }
        b.rows.push_back(row);
        b.directions.push_back(directions);
    }
    return b;
}

void Cell(std::ostream& out, const Item* item) {
    const Scripts::Blocks::Square* s = item ? item->square.Get() : nullptr;
    out << ' ' << (s ? s->col : -1) << ',' << (s ? s->row : -1);
}

void Groups(std::ostream& out, const std::vector<Combine>& groups) {
    for (const Combine& g : groups) {
        out << " [" << Scripts::Items::ItemsTypesNames.Name(g.nextType) << " c" << g.color << " h"
            << g.hCount << " v" << g.vCount << ':';
        for (const Item* item : g.items)
            Cell(out, item);
        out << ']';
    }
    out << '\n';
}

void Hint(std::ostream& out, Scripts::Core::AI& ai, bool skipColours, int seed) {
    Platform::Random::InitState(seed);
    ai.changeTipAI = skipColours;
    const bool found = ai.FindMove();
    out << "hint" << (skipColours ? "~" : "") << ' ' << found << " type"
        << static_cast<int>(ai.currentCombineType) << " dir" << ai.vDirection.x << ','
        << ai.vDirection.y << " tip";
    Cell(out, ai.tipItem.Get());
    out << " :";
    for (const auto& ref : *ai.currentPreCombine)
        Cell(out, ref.Get());
    out << '\n';
}

// Everything the queries answer on board `seed`, as text.
std::string Answers(int seed, CombineManager& finder) {
    Board b = RandomBoard(seed);
    MatchBoard board(b.rows, b.directions);
    for (auto [cell, kind] : b.bonuses)
        if (Item* item = board.At(cell % static_cast<int>(b.rows.front().size()),
                                  cell / static_cast<int>(b.rows.front().size())))
            item->SetCurrentType(kind);
    std::ostringstream out;
    out << "board " << seed << ' ' << b.rows.front().size() << 'x' << b.rows.size() << '\n';
    std::vector<Combine> lines;
    const std::vector<Combine> groups = finder.GetCombines(*board.field, lines);
    out << "groups";
    Groups(out, groups);
    out << "lines";
    Groups(out, lines);
    if (b.rows.size() <= 16) {
        for (Item* item : board.field->GetItems()) {
            const std::vector<Combine> around = finder.GetCombinesAround(*item);
            if (around.empty()) continue;
            out << "around";
            Cell(out, item);
            Groups(out, around);
        }
    }
    auto* ai = Platform::GameObject::Create("AI")->AddComponent<Scripts::Core::AI>();
    ai->hooks.activeField = [&board] { return board.field; };
    Hint(out, *ai, false, seed);
    Hint(out, *ai, true, seed);
    return out.str();
}

TEST(BoardQueryRecord, AnswersAsRecorded) {
    Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    CombineManager finder(Scripts::System::Combiner::ItemCombineBehaviour::LoadAll());
    if (std::getenv("TOFFOLA_WRITE_RECORD")) {
        std::ofstream out(kRecord, std::ios::binary);
        for (int seed = 0; seed < kBoards; ++seed)
            out << Answers(seed, finder);
        ASSERT_TRUE(out.good()) << kRecord;
        GTEST_SKIP() << "record written to " << kRecord;
    }
    std::ifstream in(kRecord, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no record at " << kRecord;
    std::stringstream record;
    record << in.rdbuf();
    std::string expected = record.str();
    std::size_t at = 0;
    for (int seed = 0; seed < kBoards; ++seed) {
        const std::string answers = Answers(seed, finder);
        const std::string recorded = expected.substr(at, answers.size());
        ASSERT_EQ(answers, recorded) << "board " << seed;
        at += answers.size();
    }
    EXPECT_EQ(at, expected.size()) << "the record holds more boards";
}

}  // namespace
}  // namespace Toffola::Tests
