#include "platform/routines/Routine.h"

#include <array>
#include <cstddef>
#include <exception>
#include <new>
#include <string>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace {

// Freed frames by size class (multiples of kGrain up to kLargest); larger ones go to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kLargest = kGrain * (kClasses - 1);

struct FreeFrame {
    FreeFrame* next;
};

// Plain data, so it stays usable while the thread's objects are destroyed; once the keeper
// below has returned the frames to the heap, frames freed later go straight there.
struct FreeFrames {
    std::array<FreeFrame*, kClasses> lists;
    bool closed;
};
thread_local FreeFrames freeFrames{};

struct FreeFramesKeeper {
    ~FreeFramesKeeper() {
        freeFrames.closed = true;
        for (FreeFrame*& list : freeFrames.lists)
            while (FreeFrame* f = list) {
                list = f->next;
                ::operator delete(f);
            }
    }
};

// Every thread that keeps frames returns them when it ends.
void Keep() {
    thread_local FreeFramesKeeper keeper;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    FreeFrame*& list = freeFrames.lists[ClassOf(size)];
    if (FreeFrame* f = list) {
        list = f->next;
        return f;
    }
    return ::operator new(ClassOf(size) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (size > kLargest || freeFrames.closed) {
        ::operator delete(frame);
        return;
    }
    Keep();
    FreeFrame*& list = freeFrames.lists[ClassOf(size)];
    list = ::new (frame) FreeFrame{list};
}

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
