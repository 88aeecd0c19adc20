#pragma once

namespace Toffola::Platform {

// Base of hand-written waits: a routine that co_awaits one resumes in the first frame (phase 6,
// never the frame it started waiting) in which keepWaiting() returns false. keepWaiting() is
// called once per frame while the routine waits. Any type with a `bool keepWaiting()` is awaitable
// the same way; this base is for those who want a virtual one.
class CustomYieldInstruction {
  public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

}  // namespace Toffola::Platform
