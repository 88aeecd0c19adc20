#pragma once

#include <functional>
#include <string>

#include "platform/core/LogLevel.h"

namespace Toffola::Platform {

// The one log of the game. Every message goes to every sink in the order sinks were added; the
// console sink (standard error) is on unless turned off. Callers never pass secrets (passwords,
// tokens, keys) here: the log is shown and stored in the clear.
// Thread-safe; a sink may log again (the nested message reaches the sinks too) but must not
// block.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink; ids are never reused.
    static int AddSink(Sink sink);
    // A sink removed while a message is being delivered is not called for it.
    static void RemoveSink(int id);

    // The built-in sink that prints "[warning] text" lines to standard error.
    static void SetConsoleOutput(bool on);
    static bool consoleOutput();
};

}  // namespace Toffola::Platform
