/*
 * Plays bot games as child processes and adds their one-line results up into running totals. Start
 * resets the state and makes the first Poll; each Poll reads the pipes, hands ended children to
 * Finish and fills the free places through Spawn, so a run advances only as long as Poll is
 * called. A worker entry owns a process id and the read end of a pipe, and both are released when
 * the child is reaped, by Poll or by Stop. Finish reads the four numbers in the order ResultLine
 * writes them, so the two must change together.
 */
#include "editor/BotRun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/SimGame.h"

extern char** environ;

namespace Toffola::Editor {

namespace {

// A game's statuses: played to its end, stopped by the time bound, refused the level.
constexpr int kPlayed = App::SimGame::kOk;
constexpr int kTimeBound = App::SimGame::kTimeBound;
constexpr int kRefused = App::SimGame::kBadInput;

// Takes what the worker's pipe holds now, without waiting.
void Drain(std::string& text, int fd) {
    char buffer[512];
    for (;;) {
        // Spawn made this end non-blocking: an empty pipe ends the loop with an error, a closed
        // one with 0, and an interrupted read is tried again.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

}  // namespace

BotRun::~BotRun() {
    Stop();
}

std::string BotRun::ResultLine(bool won, int movesLeft, int stars, int status) {
    return std::to_string(won ? 1 : 0) + " " + std::to_string(movesLeft) + " " +
           std::to_string(stars) + " " + std::to_string(status) + "\n";
}

void BotRun::Start(const std::string& program, std::vector<std::string> extraArgs,
                   const std::string& levelFile, int games, int jobs) {
    // Has to come before the assignments, since it reaps the old workers and moves next_ past the
    // old run's last seed.
    Stop();
    program_ = program;
    extraArgs_ = std::move(extraArgs);
    levelFile_ = levelFile;
    jobs_ = std::max(1, jobs);
    next_ = 1;
    summary_ = Summary{};
    summary_.games = std::max(0, games);
    movesLeft_ = stars_ = 0;
    Poll();
}

bool BotRun::Spawn(int seed) {
    int fds[2];
    // Close-on-exec: a game started later must not hold another game's pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<std::string> args{program_, "edit"};
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    args.emplace_back("--file");
    args.push_back(levelFile_);
    args.emplace_back("--bot-game");
    args.push_back(std::to_string(seed));
    // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not inherit close-on-exec, so the child keeps its standard output
    // although the pipe was opened with O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    workers_.push_back({pid, fds[0], {}});
    return true;
}

void BotRun::Finish(Worker& worker, int waitStatus) {
    ++summary_.done;
    std::istringstream fields(worker.text);
    int won = 0, left = 0, stars = 0, status = -1;
    // A result counts when the process exited with 0, all four numbers parse and the status is a
    // known one. A worker that prints a good line and is then killed by a signal is still a crash.
    const bool exited = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
    if (!exited || !(fields >> won >> left >> stars >> status) ||
        (status != kPlayed && status != kTimeBound)) {
        ++summary_.crashes;
        if (WIFSIGNALED(waitStatus))
            summary_.lastCrash = std::string("killed by signal ") +
                                 std::to_string(WTERMSIG(waitStatus)) + " (" +
                                 ::strsignal(WTERMSIG(waitStatus)) + ")";
        else if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kRefused)
            summary_.lastCrash = "the game could not load the level";
        else
            summary_.lastCrash = "ended with status " + std::to_string(WEXITSTATUS(waitStatus)) +
                                 (worker.text.empty() ? ", no result" : "");
        return;
    }
    // A game stopped by the time bound is played (not won) and counts in the stars' mean.
    const int played = summary_.wins + summary_.losses + summary_.stalled;
    // The count above does not include this game yet, hence the + 1: after 3 games with 6 stars, a
    // game with 2 stars gives 8 / 4 = 2.
    stars_ += stars;
    summary_.meanStars = stars_ / (played + 1);
    if (status == kTimeBound) {
        ++summary_.stalled;
        return;
    }
    if (won) {
        ++summary_.wins;
        movesLeft_ += left;
        summary_.meanMovesLeft = movesLeft_ / summary_.wins;
    } else {
        ++summary_.losses;
    }
}

void BotRun::Poll() {
    // Runs backwards so that erasing an entry leaves the indices still to visit unchanged.
    for (std::size_t i = workers_.size(); i-- > 0;) {
        Worker& w = workers_[i];
        Drain(w.text, w.fd);
        int status = 0;
        const pid_t ended = ::waitpid(w.pid, &status, WNOHANG);
        if (ended == 0) continue;
        // There is no status to read here; -1 does not pass for a normal exit, so Finish counts a
        // crash.
        if (ended < 0) status = -1;
        // What it wrote just before it ended.
        Drain(w.text, w.fd);
        ::close(w.fd);
        Finish(w, status);
        workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    while (next_ <= summary_.games && static_cast<int>(workers_.size()) < jobs_) {
        const int seed = next_++;
        // A seed that cannot be started is used up and counted as done, so the loop moves on
        // instead of retrying it endlessly.
        if (!Spawn(seed)) {
            ++summary_.done;
            ++summary_.crashes;
            summary_.lastCrash = "the game's process could not be started";
        }
    }
}

void BotRun::Stop() {
    for (Worker& w : workers_) {
        ::kill(w.pid, SIGKILL);
        int status = 0;
        // This wait blocks, but SIGKILL has just been sent; repeating it after an interruption
        // avoids leaving a zombie behind.
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(w.fd);
    }
    workers_.clear();
    // Leaves no seed to start, so running() turns false and a later Poll starts nothing.
    next_ = summary_.games + 1;
}

}  // namespace Toffola::Editor
