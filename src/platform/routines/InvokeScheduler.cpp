#include "platform/routines/InvokeScheduler.h"

#include <exception>

#include "platform/core/Log.h"

namespace Toffola::Platform {
namespace {

constexpr int kMaxCatchUp = 1000;  // repeats of one call within a frame
// Delays arrive as floats (0.3f is 0.30000001): a microsecond of slack keeps "at or after" from
// slipping a frame.
constexpr double kDueSlack = 1e-6;

}  // namespace

void InvokeScheduler::Schedule(Behaviour* owner, std::string name, std::function<void()> fn,
                               double due, double period) {
    calls_.push_back(std::make_unique<Call>(
        Call{owner, std::move(name), std::move(fn), due, period, false, false}));
}

void InvokeScheduler::Cancel(const Behaviour* owner) {
    for (auto& c : calls_)
        if (c->owner == owner) c->cancelled = true;
}

void InvokeScheduler::Cancel(const Behaviour* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c->owner == owner && c->name == name) c->cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner) const {
    for (const auto& c : calls_)
        if (c->owner == owner && !c->cancelled) return true;
    return false;
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (const auto& c : calls_)
        if (c->owner == owner && !c->cancelled && c->name == name) return true;
    return false;
}

std::size_t InvokeScheduler::pendingCount() const {
    std::size_t n = 0;
    for (const auto& c : calls_)
        n += c->cancelled ? 0 : 1;
    return n;
}

void InvokeScheduler::BeginFrame() {
    for (auto& c : calls_)
        c->eligible = true;
}

void InvokeScheduler::RunDue(double time) {
    ++running_;
    // Index loop: calls may schedule more (they wait for the next frame: not eligible yet).
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call* c = calls_[i].get();
        for (int n = 0;
             n < kMaxCatchUp && c->eligible && !c->cancelled && c->due <= time + kDueSlack; ++n) {
            if (c->period > 0.0)
                c->due += c->period;
            else
                c->cancelled = true;  // a one-shot call is over once it runs
            try {
                c->fn();
            } catch (const std::exception& ex) {
                Log::Error(std::string("Exception in delayed call '") + c->name +
                           "': " + ex.what());
            } catch (...) {
                Log::Error("Exception in delayed call '" + c->name + "'");
            }
        }
    }
    if (--running_ == 0)
        std::erase_if(calls_, [](const std::unique_ptr<Call>& c) { return c->cancelled; });
}

}  // namespace Toffola::Platform
