#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Toffola::Platform {

class Behaviour;

// Delayed and repeating calls of one engine, on scaled time. A call scheduled during a frame
// runs in a later frame, in the first delayed-call phase at or after its time; calls due in the
// same phase run in scheduling order. A repeating call whose period is shorter than the frame
// catches up within the frame (bounded).
class InvokeScheduler {
  public:
    void Schedule(Behaviour* owner, std::string name, std::function<void()> fn, double due,
                  double period);
    void Cancel(const Behaviour* owner);  // every call of owner
    void Cancel(const Behaviour* owner, const std::string& name);
    bool IsInvoking(const Behaviour* owner) const;
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;
    std::size_t pendingCount() const;

    // Frame driving, called by the engine.
    void BeginFrame();
    void RunDue(double time);

  private:
    struct Call {
        Behaviour* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        double period;          // 0: once
        bool eligible = false;  // false until the frame after it was scheduled
        bool cancelled = false;
    };
    std::vector<std::unique_ptr<Call>> calls_;
    int running_ = 0;
};

}  // namespace Toffola::Platform
