/*
 * Answers whether a handle's routine is live through the current engine; without one, false.
 */
#include "platform/routines/RoutineHandle.h"

#include "platform/core/Engine.h"

namespace Toffola::Platform {

bool RoutineHandle::running() const {
    Engine* e = Engine::Current();
    return e && e->routines().IsRunning(*this);
}

}  // namespace Toffola::Platform
