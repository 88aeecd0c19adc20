/*
 * Gives each log severity a lowercase name; a value outside the three enumerators falls past the
 * switch and yields "info".
 */
#pragma once

namespace Toffola::Platform {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error".
inline const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace Toffola::Platform
