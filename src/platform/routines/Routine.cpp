#include "platform/routines/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace Toffola::Platform {

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in routine: ") + ex.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

}  // namespace Toffola::Platform
