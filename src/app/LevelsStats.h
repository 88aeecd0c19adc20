#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Toffola::Scripts::Level {
class LevelData;
}

namespace Toffola::App {

// `toffola levels stats`: plays shipped levels with the bot, `games` games each on the seeds
// 1..games, and prints per level one JSON line: the games played, the wins, the win rate, the
// mean moves used, the mean score and the mean stars.
class LevelsStats {
  public:
    struct Game {
        bool won = false;
        int moves = 0;
        int score = 0;
        int stars = 0;
        int status = 0;  // the simulator's status
    };
    struct Level {
        int level = 0;
        int games = 0;
        int wins = 0;
        int stalled = 0;  // games that ran into the time bound: a game that never settles
        double meanMoves = 0.0;
        double meanScore = 0.0;
        double meanStars = 0.0;
    };

    // Bound of every wait of one game, in game seconds.
    static constexpr double kMaxSeconds = 600.0;

    // One game of the shipped level `level` (or of `record`) on `seed`, played by the bot;
    // `out` receives the simulator's lines (the `end` line last).
    static Game PlayGame(int level, int seed, std::ostream& out,
                         std::shared_ptr<Scripts::Level::LevelData> record = nullptr);
    static Level Summary(int level, const std::vector<Game>& games);
    // The level's line as printed.
    static std::string Line(const Level& level);

    // Plays `levels` (each must be loadable), every game in a worker process of its own, up to
    // `jobs` at once; prints the lines in level order. A game runs on the process's engine and
    // its objects' ids run on from the games before it, so a fresh process per game makes its
    // result a function of its level and seed alone, whatever ran before. Exit status 0, or 1
    // when a worker failed (its level's line is left out).
    static int Run(const std::vector<int>& levels, int games, int jobs, std::ostream& out,
                   std::ostream& err);
};

}  // namespace Toffola::App
