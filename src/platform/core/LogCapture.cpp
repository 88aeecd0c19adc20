/*
 * Registers a sink with Log for the object's lifetime and keeps each message it receives for later
 * queries.
 */
#include "platform/core/LogCapture.h"

#include "platform/core/Log.h"

namespace Toffola::Platform {

LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, const std::string& text) {
          // The sink holds this object's address, so a capture must not be copied or moved.
          entries_.push_back({level, text});
      })) {}

LogCapture::~LogCapture() {
    // Runs before entries_ is destroyed, and waits on Log's lock for a delivery under way on
    // another thread.
    Log::RemoveSink(sinkId_);
}

// A case-sensitive substring search; an empty text matches as soon as there is one entry.
bool LogCapture::Contains(const std::string& text) const {
    for (const Entry& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    for (const Entry& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Entry& e : entries_)
        n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace Toffola::Platform
