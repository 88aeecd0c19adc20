#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Toffola::Platform {

// An ordered list of callbacks that may be changed while it is being called: a callback removed
// during a call round is not called in it (if not yet called), one added is called from the next
// round on. Rounds may nest. Ids are never reused. Main thread only.
template <class... Args>
class CallbackList {
  public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        int id = nextId_++;
        entries_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    // False when the id was unknown or already removed.
    bool Remove(int id) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id != id || !entries_[i].fn) continue;
            if (depth_ > 0) {
                entries_[i].fn = nullptr;  // compacted when the outermost round ends
                dirty_ = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }
    void Clear() {
        if (depth_ > 0) {
            for (auto& e : entries_)
                e.fn = nullptr;
            dirty_ = true;
        } else {
            entries_.clear();
        }
    }
    bool empty() const {
        for (const auto& e : entries_)
            if (e.fn) return false;
        return true;
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries_)
            n += e.fn ? 1 : 0;
        return n;
    }

    // Calls every callback present when the round began. A callback's exception propagates after
    // the list is left consistent.
    void Call(Args... args) {
        struct Depth {
            CallbackList& list;
            explicit Depth(CallbackList& l) : list(l) { ++list.depth_; }
            ~Depth() {
                if (--list.depth_ == 0 && list.dirty_) {
                    std::erase_if(list.entries_, [](const Entry& e) { return !e.fn; });
                    list.dirty_ = false;
                }
            }
        } depth(*this);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].fn) continue;
            std::shared_ptr<Fn> fn = entries_[i].fn;  // the vector may grow while it runs
            (*fn)(args...);
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Toffola::Platform
