#pragma once

#include <string>
#include <vector>

#include "platform/core/LogLevel.h"

namespace Toffola::Platform {

// Collects every message logged while it lives (for tests and the simulator).
class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // True when some message of that level (any level when omitted) contains the text.
    bool Contains(const std::string& text) const;
    bool Contains(LogLevel level, const std::string& text) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    int sinkId_;
    std::vector<Entry> entries_;
};

}  // namespace Toffola::Platform
