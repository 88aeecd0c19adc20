#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace Toffola::Editor {

// The bot's games on the level being edited, played in the background: every game is a process
// of its own (the program with `edit --file FILE --bot-game SEED`, seeds 1 to N), a few at once.
// Poll, once a frame, takes what the finished ones wrote and starts the next; it never waits,
// so the editor goes on while they play. A game whose process dies or writes no result is
// counted as a crash, not as a loss.
class BotRun {
  public:
    struct Summary {
        int games = 0;  // asked for
        int done = 0;   // finished, crashed or not
        int wins = 0;
        int losses = 0;
        int stalled = 0;  // ran into the time bound: the level never settled
        int crashes = 0;
        double meanMovesLeft = 0;  // over the games won
        double meanStars = 0;      // over the games that did not crash
        std::string lastCrash;     // how the last crashed game ended
    };

    BotRun() = default;
    ~BotRun();
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    // Starts a run of `games` games, `jobs` at a time, of the record at `levelFile` with the
    // program at `program`; `extraArgs` are the edit command's options the games share
    // (--resources ...). A run
    // under way is stopped first.
    void Start(const std::string& program, std::vector<std::string> extraArgs,
               const std::string& levelFile, int games, int jobs);
    void Poll();
    // Ends the games under way (their processes are killed and reaped).
    void Stop();

    bool running() const { return !workers_.empty() || next_ <= summary_.games; }
    bool started() const { return summary_.games > 0; }
    const Summary& summary() const { return summary_; }

    // One game's line as the worker writes it, and its reading: "won movesLeft stars status".
    static std::string ResultLine(bool won, int movesLeft, int stars, int status);

  private:
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string text;
    };
    bool Spawn(int seed);
    void Finish(Worker& worker, int waitStatus);

    std::string program_;
    std::vector<std::string> extraArgs_;
    std::string levelFile_;
    int jobs_ = 1;
    int next_ = 1;  // the next seed to start
    std::vector<Worker> workers_;
    Summary summary_;
    double movesLeft_ = 0;
    double stars_ = 0;
};

}  // namespace Toffola::Editor
