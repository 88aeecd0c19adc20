/*
 * Appends a line and flushes it before releasing the mutex.
 */
#include "server/app/AppLog.h"

namespace Toffola::Server {

void AppLog::Write(std::string_view line) {
    std::lock_guard lock(mutex_);
    out_ << line << '\n';
    out_.flush();
}

}  // namespace Toffola::Server
