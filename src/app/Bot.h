#pragma once

#include <optional>
#include <vector>

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
class LevelManager;
}  // namespace Toffola::Scripts::Level
namespace Toffola::Scripts::Core {
class AI;
}

namespace Toffola::App {

class SimGame;

// Plays a level of a running simulator as a player would: it looks at the board, chooses a swap
// and makes it through the simulator's swap path. Every legal swap of the active field is tried
// on the board itself (the two items trade squares, the game's match finder scans, they trade
// back) and valued by what the game would do: the items its groups destroy, the bonus each group
// forms, the bonus items a swap sets off, and what of that counts for the level's target. The
// move-hint scanner's move is the fallback. It reads no clock and draws no random number, so a
// seed gives one game.
class Bot {
  public:
    struct Move {
        int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
        int value = 0;
        bool operator==(const Move& o) const {
            return col1 == o.col1 && row1 == o.row1 && col2 == o.col2 && row2 == o.row2;
        }
    };

    // Game seconds without an accepted swap after which the bot gives the level up.
    static constexpr double kStuckSeconds = 30.0;

    explicit Bot(SimGame& game) : game_(&game) {}
    // Chooses moves for the level the scene runs now (LevelManager::THIS, AI::THIS), for a
    // player that makes them another way (the window's mouse); Play needs a simulator.
    Bot() = default;

    // The best-valued legal swap of the board as it rests now, or none when no swap forms a
    // group or sets off a bonus pair. Ties go to the first in square order.
    std::optional<Move> BestMove();
    // The move-hint scanner's move, or none.
    std::optional<Move> HintMove();
    // A swap of the item a tutorial's hand shows (the only one that takes a touch then), or
    // none.
    std::optional<Move> TutorialMove();
    // The move to make now: the tutorial's while its hand shows, else the best-valued, else the
    // hint's; none refused since the last accepted move.
    std::optional<Move> NextMove();
    // `move` was not taken on the board as it stands: it is not chosen again until a move is.
    void Refuse(const Move& move) { refused_.push_back(move); }
    // Plays until the level ends (or the bot is stuck); the simulator's status.
    int Play();

  private:
    int Value(Scripts::Level::FieldBoard& field, Scripts::Items::Item& a, Scripts::Items::Item& b);
    // What destroying `item` on its square is worth beyond the item itself: the target's
    // marked item and layers, the marked obstacles beside it, an ingredient above it.
    int TargetValue(const Scripts::Items::Item& item) const;
    bool Refused(const Move& move) const;
    Scripts::Level::LevelManager* Controller() const;
    Scripts::Level::FieldBoard* Field() const;
    Scripts::Core::AI* Scanner() const;
    void MarkIngredientPaths(Scripts::Level::FieldBoard& field);

    SimGame* game_ = nullptr;    // none: the scene's level
    std::vector<Move> refused_;  // swaps refused on the board as it stands
    int refusedAtMove_ = -1;
    // Per square of the active field (row by row): an ingredient falls through it.
    std::vector<bool> ingredientPath_;
    int cols_ = 0;
    // Scratch of one valuation.
    std::vector<const Scripts::Items::Item*> seen_;
};

}  // namespace Toffola::App
