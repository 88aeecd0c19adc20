// The board queries on seeded random boards of six colours, 8 to 64 squares a side: the
// whole-field match scan, the groups around every item, a move-hint pass and the bot's valuation
// of every swap; beside them a plain line search over a colour array, the way simple match-3
// games find their lines, on the same boards, so that ratios come from one run.
//
// Sets: "lines" boards are uniformly random and may hold lines; "noline" boards hold none (each
// colour is drawn among those that complete no line to the left or above); "nomove" boards
// (9 x 9 only) hold no line and have no swap that makes one. One iteration is one board; the
// boards of a set are taken in turn. Fields are built from a level record through FieldBoard.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/ScratchDataDir.h"
#include "app/SimGame.h"
#include "board/BlockTemplates.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LevelRecord.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"
#include "matching/AI.h"
#include "matching/CombineManager.h"
#include "matching/ItemCombineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace {

using namespace Toffola;
using Scripts::Blocks::Square;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldBoard;

constexpr int kColours = 6;
constexpr int kBoards = 8;  // boards per size and set

enum class Set { Lines, NoLine, NoMove };

// ---- Boards --------------------------------------------------------------------------------

// Colours row by row.
using Colours = std::vector<int>;

bool CompletesLine(const Colours& b, int side, int col, int row, int colour) {
    const auto at = [&](int c, int r) { return b[static_cast<std::size_t>(r * side + c)]; };
    return (col >= 2 && at(col - 1, row) == colour && at(col - 2, row) == colour) ||
           (row >= 2 && at(col, row - 1) == colour && at(col, row - 2) == colour);
}

// A line of three or more passes through (col, row).
bool LineThrough(const Colours& b, int side, int col, int row) {
    const int colour = b[static_cast<std::size_t>(row * side + col)];
    const auto run = [&](int dc, int dr) {
        int n = 0;
        for (int c = col + dc, r = row + dr; c >= 0 && r >= 0 && c < side && r < side &&
                                             b[static_cast<std::size_t>(r * side + c)] == colour;
             c += dc, r += dr)
            ++n;
        return n;
    };
    return run(-1, 0) + run(1, 0) >= 2 || run(0, -1) + run(0, 1) >= 2;
}

bool HasLine(const Colours& b, int side) {
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (LineThrough(b, side, c, r)) return true;
    return false;
}

// The swaps that make a line, as (cell, cell) indices.
std::vector<std::pair<int, int>> Moves(Colours& b, int side) {
    std::vector<std::pair<int, int>> moves;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (c + dc >= side || r + dr >= side) continue;
                const int i = r * side + c;
                const int j = (r + dr) * side + c + dc;
                std::swap(b[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(j)]);
                if (LineThrough(b, side, c, r) || LineThrough(b, side, c + dc, r + dr))
                    moves.emplace_back(i, j);
                std::swap(b[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(j)]);
            }
    return moves;
}

Colours RandomBoard(int side, Set set, std::mt19937& random) {
    std::uniform_int_distribution<int> pick(0, kColours - 1);
    Colours b(static_cast<std::size_t>(side * side));
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            int colour = pick(random);
            while (set != Set::Lines && CompletesLine(b, side, c, r, colour))
                colour = pick(random);
            b[static_cast<std::size_t>(r * side + c)] = colour;
        }
    // No move: while a swap makes a line, one of its squares takes another colour that leaves
    // the board without a line (such boards are too rare to draw at random).
    for (auto moves = Moves(b, side); set == Set::NoMove && !moves.empty();
         moves = Moves(b, side)) {
        const auto [i, j] =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
        auto& cell = b[static_cast<std::size_t>(random() % 2 ? i : j)];
        const int before = cell;
        cell = pick(random);
        if (HasLine(b, side)) cell = before;
    }
    return b;
}

std::vector<Colours> RandomBoards(int side, Set set) {
    std::mt19937 random(static_cast<unsigned>(1000 * side + static_cast<int>(set)));
    std::vector<Colours> boards;
    for (int i = 0; i < kBoards; ++i)
        boards.push_back(RandomBoard(side, set, random));
    return boards;
}

// ---- The reference: a plain line search ------------------------------------------------------

struct Point {
    int col, row;
};
struct Line {
    std::vector<Point> cells;
};

// Two nested loops per direction over the colour array; every run of three or more is a line.
// `at(line, k)` is the k-th square of a row (or column).
template <class At>
void ReferencePass(const Colours& b, int side, At at, std::vector<Line>& lines) {
    const auto colour = [&](Point p) { return b[static_cast<std::size_t>(p.row * side + p.col)]; };
    for (int l = 0; l < side; ++l)
        for (int k = 0; k < side;) {
            const int first = colour(at(l, k));
            int end = k + 1;
            while (end < side && colour(at(l, end)) == first)
                ++end;
            if (end - k >= 3) {
                Line line;
                for (int m = k; m < end; ++m)
                    line.cells.push_back(at(l, m));
                lines.push_back(std::move(line));
            }
            k = end;
        }
}

[[gnu::noinline]] std::vector<Line> ReferenceLines(const Colours& b, int side) {
    std::vector<Line> lines;
    ReferencePass(
        b, side,
        [](int row, int col) {
            return Point{col, row};
        },
        lines);
    ReferencePass(
        b, side,
        [](int col, int row) {
            return Point{col, row};
        },
        lines);
    return lines;
}

// ---- Fields from a level record --------------------------------------------------------------

// A level of one side x side field of plain squares falling down, entering on the top row.
std::string RecordText(int side) {
    std::ostringstream text;
    text << R"({"levelNum":1,"limitType":"MOVES","limit":40,"colorLimit":)" << kColours
         << R"(,"star1":100,"star2":200,"star3":300,"target":"Stars","subTargets":[],)"
         << R"("fields":[{"maxRows":)" << side << R"(,"maxCols":)" << side << R"(,"cells":[)";
    for (int i = 0; i < side * side; ++i)
        text << (i ? "," : "") << R"({"block":"EmptySquare","blockLayer":1,"direction":[0,-1],)"
             << R"("enterSquare":)" << (i < side ? "true" : "false") << "}";
    text << "]}]}";
    return text.str();
}

std::shared_ptr<Scripts::Level::LevelData> Record(int side) {
    std::vector<Scripts::Level::LevelProblem> problems;
    return Scripts::Level::LevelRecord::FromText(RecordText(side), 1, problems);
}

// The boards of one size and set as fields of plain items on one engine.
class Fields {
  public:
    Fields(int side, Set set) : side(side), colours(RandomBoards(side, set)) {
        Scripts::Blocks::BlockTemplates::Register();
        const auto level = Record(side);
        context_->genItem = [this](Square& square, bool, ItemsTypes, int) -> Item* {
            auto* go = Platform::GameObject::Create("item", nullptr);
            auto* item = go->AddComponent<Item>();
            item->field = square.GetField();
            item->SetSquare(&square);
            item->AssignColor(
                (*painting_)[static_cast<std::size_t>(square.row * this->side + square.col)]);
            square.SetItem(item);
            return item;
        };
        for (const Colours& board : colours) {
            painting_ = &board;
            auto* field =
                Platform::GameObject::Create("Field", nullptr)->AddComponent<FieldBoard>();
            field->context = context_;
            field->fieldData = level->fields.front();
            field->CreateField();
            fields.push_back(field);
        }
    }

    const int side;
    const std::vector<Colours> colours;
    std::vector<FieldBoard*> fields;

  private:
    Platform::Engine engine_;
    std::shared_ptr<Scripts::Level::LevelContext> context_ =
        std::make_shared<Scripts::Level::LevelContext>();
    const Colours* painting_ = nullptr;
};

void Report(benchmark::State& state, int side) {
    const double cells = static_cast<double>(side * side);
    state.counters["cells"] = cells;
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Scripts::System::Combiner::CombineManager& Finder() {
    Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    static Scripts::System::Combiner::CombineManager manager(
        Scripts::System::Combiner::ItemCombineBehaviour::LoadAll());
    return manager;
}

// ---- The benchmarks ----------------------------------------------------------------------------

void BM_ReferenceLineSearch(benchmark::State& state, Set set) {
    const int side = static_cast<int>(state.range(0));
    const auto boards = RandomBoards(side, set);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceLines(boards[i++ % boards.size()], side));
    Report(state, side);
}

// The scan as the game runs it (the groups stay the finder's, reused from scan to scan).
void BM_FieldScan(benchmark::State& state, Set set) {
    Fields f(static_cast<int>(state.range(0)), set);
    auto& finder = Finder();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.Scan(*f.fields[i++ % f.fields.size()]).data());
    Report(state, f.side);
}

// The groups around every item of the board, as each landing item asks.
void BM_MatchesAroundEveryItem(benchmark::State& state, Set set) {
    Fields f(static_cast<int>(state.range(0)), set);
    auto& finder = Finder();
    std::vector<std::vector<Item*>> items;
    for (FieldBoard* field : f.fields)
        items.push_back(field->GetItems());
    std::size_t i = 0;
    for (auto _ : state)
        for (Item* item : items[i++ % items.size()])
            benchmark::DoNotOptimize(finder.GetMatchesAround(*item));
    Report(state, f.side);
}

void BM_HintPass(benchmark::State& state, Set set) {
    Fields f(static_cast<int>(state.range(0)), set);
    auto* ai = Platform::GameObject::Create("AI")->AddComponent<Scripts::Core::AI>();
    FieldBoard* current = nullptr;
    ai->hooks.activeField = [&current] { return current; };
    std::size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        current = f.fields[i++ % f.fields.size()];
        found += ai->FindMove() ? 1 : 0;
    }
    if (set == Set::NoMove && found > 0) state.SkipWithError("a board without a move has one");
    Report(state, f.side);
}

// The bot's valuation of every legal swap, on the boards painted onto a running level.
void BM_BotAllSwaps(benchmark::State& state, Set set) {
    const int side = static_cast<int>(state.range(0));
    const auto boards = RandomBoards(side, set);
    Platform::Log::SetConsoleOutput(false);
    Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    const App::ScratchDataDir data;
    Scripts::TargetScripts::TargetRegistry::Register();
    std::ostringstream out, err;
    App::SimGame::Settings settings;
    settings.levelRecord = Record(side);
    App::SimGame game(settings, out, err);
    if (game.Start() != App::SimGame::kOk) {
        state.SkipWithError("the level did not start");
        return;
    }
    App::Bot bot(game);
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Colours& board = boards[i++ % boards.size()];
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                game.Paint(c, r, ItemsTypes::NONE, board[static_cast<std::size_t>(r * side + c)]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bot.BestMove());
    }
    Report(state, side);
    Platform::Log::SetConsoleOutput(true);
}

void Sides(benchmark::internal::Benchmark* b) {
    for (int side : {8, 9, 16, 32, 64})
        b->Arg(side);
}

BENCHMARK_CAPTURE(BM_ReferenceLineSearch, lines, Set::Lines)->Apply(Sides);
BENCHMARK_CAPTURE(BM_ReferenceLineSearch, noline, Set::NoLine)->Apply(Sides);
BENCHMARK_CAPTURE(BM_FieldScan, lines, Set::Lines)->Apply(Sides);
BENCHMARK_CAPTURE(BM_FieldScan, noline, Set::NoLine)->Apply(Sides);
BENCHMARK_CAPTURE(BM_MatchesAroundEveryItem, lines, Set::Lines)->Apply(Sides);
BENCHMARK_CAPTURE(BM_MatchesAroundEveryItem, noline, Set::NoLine)->Apply(Sides);
BENCHMARK_CAPTURE(BM_HintPass, lines, Set::Lines)->Apply(Sides);
BENCHMARK_CAPTURE(BM_HintPass, noline, Set::NoLine)->Apply(Sides);
BENCHMARK_CAPTURE(BM_HintPass, nomove, Set::NoMove)->Arg(9);
BENCHMARK_CAPTURE(BM_BotAllSwaps, lines, Set::Lines)->Apply(Sides)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BotAllSwaps, noline, Set::NoLine)->Apply(Sides)->Unit(benchmark::kMicrosecond);

}  // namespace
