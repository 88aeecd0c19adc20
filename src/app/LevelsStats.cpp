/*
 * Plays a batch of bot games, each in a forked child, and sums them up per level. Run() lists one
 * task per level and seed, keeps up to `jobs` children going through Spawn(), and waits on their
 * pipes with poll(). A child sends its result as one line of text, which the parent reads with
 * Drain() before it collects the exit status with Reap(). Only when all children are done are the
 * results grouped by level and passed through Summary() and Line().
 */
#include "app/LevelsStats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/SimGame.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"

namespace Toffola::App {

namespace {

// Keeps two decimals: 2 wins in 3 games is 0.6667, times 100 rounds to 67, giving 0.67.
double Rounded(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Writes all of `text` to `fd`, across short writes.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal can interrupt the write before any byte is sent, so it is tried again from the
        // same place.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One running child as the parent sees it. The parent owns `fd` and has to close it, and has to
// wait for `pid` once, or the child stays a zombie. `task` is the index into Run()'s task list,
// which must not be reordered meanwhile.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t task = 0;
    std::string text;
};

// Starts a worker process that writes what `work` returns to a pipe.
bool Spawn(const std::function<std::string()>& work, std::size_t task, Worker& worker) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The exit status tells the parent whether the whole text was written.
        const bool ok = WriteAll(fds[1], work());
        ::close(fds[1]);
        // No exit handlers: they belong to the parent (its output buffers, its test runner).
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent has closed its copy of the write end by now; otherwise Drain() would never see
    // the end of the data.
    worker = Worker{pid, fds[0], task, {}};
    return true;
}

// Reads what the worker wrote until it closes its end; false on a read error.
bool Drain(Worker& worker) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        worker.text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Waits for the worker's exit; true when it ended normally with status 0.
bool Reap(const Worker& worker) {
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Start() and Play() share one status: the bot plays only if the start succeeded, and a failed
// start is reported as it is. End() is called in both cases. Without a controller the game counts
// as not won, with no moves and no stars.
LevelsStats::Game LevelsStats::PlayGame(int level, int seed, std::ostream& out,
                                        std::shared_ptr<Scripts::Level::LevelData> record) {
    Scripts::TargetScripts::TargetRegistry::Register();
    SimGame::Settings settings;
    settings.level = level;
    settings.levelRecord = std::move(record);
    settings.seed = seed;
    settings.maxSeconds = kMaxSeconds;
    std::ostringstream err;
    SimGame game(settings, out, err);
    Game result;
    result.status = game.Start();
    if (result.status == SimGame::kOk) {
        Bot bot(game);
        result.status = bot.Play();
    }
    game.End();
    if (const auto* c = game.Controller()) {
        result.won = c->gameStatus() == Scripts::Level::GameState::Win;
        result.moves = c->moveID;
        result.stars = c->stars;
    }
    result.score = Scripts::Level::LevelManager::Score;
    return result;
}

// Stalled games stay in the means and in the game count. The sums are doubles, so 7 moves over 2
// games give 3.5.
LevelsStats::Level LevelsStats::Summary(int level, const std::vector<Game>& games) {
    Level result;
    result.level = level;
    result.games = static_cast<int>(games.size());
    double moves = 0, score = 0, stars = 0;
    for (const Game& game : games) {
        result.wins += game.won ? 1 : 0;
        result.stalled += game.status == SimGame::kTimeBound ? 1 : 0;
        moves += game.moves;
        score += game.score;
        stars += game.stars;
    }
    // With no games the means stay 0 instead of becoming a division by zero.
    if (!games.empty()) {
        result.meanMoves = moves / result.games;
        result.meanScore = score / result.games;
        result.meanStars = stars / result.games;
    }
    return result;
}

std::string LevelsStats::Line(const Level& level) {
    const double rate = level.games > 0 ? static_cast<double>(level.wins) / level.games : 0.0;
    // The ordered JSON type prints the keys in the order written here.
    nlohmann::ordered_json line{{"level", level.level},
                                {"games", level.games},
                                {"wins", level.wins},
                                {"winRate", Rounded(rate)},
                                {"meanMoves", Rounded(level.meanMoves)},
                                {"meanScore", Rounded(level.meanScore)},
                                {"meanStars", Rounded(level.meanStars)},
                                {"stalled", level.stalled}};
    return line.dump() + "\n";
}

int LevelsStats::Run(const std::vector<int>& levels, int games, int jobs, std::ostream& out,
                     std::ostream& err) {
    struct Task {
        int level = 0;
        int seed = 0;
        Game game;
        bool done = false;
    };
    std::vector<Task> tasks;
    for (int level : levels)
        for (int seed = 1; seed <= games; ++seed)
            tasks.push_back({level, seed, {}, false});
    std::vector<Worker> running;
    std::size_t next = 0;
    int status = 0;
    // At least one worker is allowed, since with none the loop below would stop before playing
    // anything.
    const auto most = static_cast<std::size_t>(std::max(jobs, 1));
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && running.size() < most) {
            const Task& task = tasks[next];
            // Level and seed are captured by value, so the job does not depend on the task list. A
            // win in 23 moves with 4500 points, 3 stars and status 0 travels as "1 23 4500 3 0".
            auto work = [level = task.level, seed = task.seed] {
                // Only the summary is wanted: the simulator's lines go nowhere.
                std::ostream none(nullptr);
                const Game g = PlayGame(level, seed, none);
                return std::to_string(g.won) + " " + std::to_string(g.moves) + " " +
                       std::to_string(g.score) + " " + std::to_string(g.stars) + " " +
                       std::to_string(g.status) + "\n";
            };
            Worker worker;
            // `next` is not advanced, so the same task is tried again once a running worker has
            // finished. If none is running, the outer loop ends and the remaining tasks stay
            // undone.
            if (!Spawn(work, next, worker)) {
                err << "levels stats: no worker could be started for level " << task.level
                    << std::endl;
                status = 1;
                break;
            }
            running.push_back(std::move(worker));
            ++next;
        }
        if (running.empty()) break;
        // The workers with something to say (each writes once, just before it ends).
        std::vector<pollfd> polls;
        for (const auto& w : running)
            polls.push_back({w.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        // polls[i] belongs to running[i]. Going backwards, an erase shifts only entries that were
        // already handled, so the indexes still match.
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            Worker worker = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            // The pipe is emptied before waiting: a child blocked on a full pipe could never exit.
            const bool read = Drain(worker);
            ::close(worker.fd);
            Task& task = tasks[worker.task];
            std::istringstream fields(worker.text);
            Game& g = task.game;
            // Reap() stands first so that the child is collected even when the read failed.
            if (!Reap(worker) || !read ||
                !(fields >> g.won >> g.moves >> g.score >> g.stars >> g.status)) {
                err << "levels stats: the game of level " << task.level << " on seed " << task.seed
                    << " failed" << std::endl;
                status = 1;
                continue;
            }
            task.done = true;
        }
    }
    // In level order, a line per level whose games all ran.
    std::vector<int> ordered = levels;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    // One failed game drops the whole level, as means over fewer seeds could not be compared with
    // other levels.
    for (int level : ordered) {
        std::vector<Game> played;
        bool complete = true;
        for (const Task& task : tasks)
            if (task.level == level) {
                complete = complete && task.done;
                played.push_back(task.game);
            }
        if (complete) out << Line(Summary(level, played));
    }
    out << std::flush;
    return status;
}

}  // namespace Toffola::App
