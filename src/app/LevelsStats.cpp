#include "app/LevelsStats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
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

double Rounded(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Writes all of `text` to `fd`, across short writes.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    int level = 0;
    std::string text;
};

// Starts a worker process that plays `level` and writes its line to a pipe.
bool Spawn(int level, int games, Worker& worker) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const bool ok = WriteAll(fds[1], LevelsStats::Line(LevelsStats::PlayLevel(level, games)));
        ::close(fds[1]);
        // No exit handlers: they belong to the parent (its output buffers, its test runner).
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    worker = Worker{pid, fds[0], level, {}};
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

LevelsStats::Game LevelsStats::PlayGame(int level, int seed, std::ostream& out) {
    Scripts::TargetScripts::TargetRegistry::Register();
    SimGame::Settings settings;
    settings.level = level;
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

LevelsStats::Level LevelsStats::PlayLevel(int level, int games) {
    Level result;
    result.level = level;
    result.games = games;
    double moves = 0, score = 0, stars = 0;
    for (int seed = 1; seed <= games; ++seed) {
        // Only the summary is wanted: the simulator's lines go nowhere.
        std::ostream none(nullptr);
        const Game game = PlayGame(level, seed, none);
        result.wins += game.won ? 1 : 0;
        moves += game.moves;
        score += game.score;
        stars += game.stars;
    }
    if (games > 0) {
        result.meanMoves = moves / games;
        result.meanScore = score / games;
        result.meanStars = stars / games;
    }
    return result;
}

std::string LevelsStats::Line(const Level& level) {
    const double rate = level.games > 0 ? static_cast<double>(level.wins) / level.games : 0.0;
    nlohmann::ordered_json line{{"level", level.level},
                                {"games", level.games},
                                {"wins", level.wins},
                                {"winRate", Rounded(rate)},
                                {"meanMoves", Rounded(level.meanMoves)},
                                {"meanScore", Rounded(level.meanScore)},
                                {"meanStars", Rounded(level.meanStars)}};
    return line.dump() + "\n";
}

int LevelsStats::Run(const std::vector<int>& levels, int games, int jobs, std::ostream& out,
                     std::ostream& err) {
    if (jobs <= 1 || levels.size() <= 1) {
        for (int level : levels)
            out << Line(PlayLevel(level, games)) << std::flush;
        return 0;
    }
    std::map<int, std::string> lines;  // by level, printed in order
    std::vector<Worker> running;
    std::size_t next = 0;
    int status = 0;
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && running.size() < static_cast<std::size_t>(jobs)) {
            Worker worker;
            if (!Spawn(levels[next], games, worker)) {
                err << "levels stats: no worker could be started for level " << levels[next]
                    << std::endl;
                return 1;
            }
            running.push_back(std::move(worker));
            ++next;
        }
        // The first worker with something to say, or done.
        std::vector<pollfd> polls;
        for (const auto& w : running)
            polls.push_back({w.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) return 1;
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            Worker worker = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            const bool read = Drain(worker);
            ::close(worker.fd);
            if (!Reap(worker) || !read || worker.text.empty()) {
                err << "levels stats: the worker of level " << worker.level << " failed"
                    << std::endl;
                status = 1;
                continue;
            }
            lines[worker.level] = worker.text;
        }
    }
    for (const auto& [level, line] : lines)
        out << line;
    out << std::flush;
    return status;
}

}  // namespace Toffola::App
