/*
 * Prints each message to standard error if the console is on, then hands it to the registered
 * sinks. One lock guards the sink list and the console switch and is held during delivery, so
 * messages from different threads do not mix and a slow sink delays other loggers.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace Toffola::Platform {
namespace {

struct SinkEntry {
    int id;
    // Shared with Write's snapshot, so a sink that removes itself stays alive until its call
    // returns.
    std::shared_ptr<Log::Sink> sink;
};

struct LogState {
    // Recursive because a sink may log or change the sink list on the thread that already holds
    // the lock.
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, so logging works even from static initialisers.
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    // Snapshot: sinks added while delivering wait for the next message; removed ones are skipped.
    std::vector<SinkEntry> snapshot = s.sinks;
    for (const SinkEntry& e : snapshot) {
        bool alive = false;
        for (const SinkEntry& cur : s.sinks)
            alive = alive || cur.id == e.id;
        if (alive) (*e.sink)(level, text);
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::make_shared<Sink>(std::move(sink))});
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleOutput(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

bool Log::consoleOutput() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.console;
}

}  // namespace Toffola::Platform
