#pragma once

#include <utility>

#include "platform/core/CallbackList.h"

namespace Toffola::Platform {

// A multicast event, usually a static member of a controller ("LevelManager::OnTurnEnd").
// Raising it with no subscriber does nothing; a handler removed while the event is being raised
// is not called; one added while raising is called from the next raise on.
// Subscribers that live on objects unsubscribe in OnDisable/OnDestroy.
template <class... Args>
class Event {
  public:
    using Handler = typename CallbackList<Args...>::Fn;

    int Subscribe(Handler handler) { return list_.Add(std::move(handler)); }
    bool Unsubscribe(int id) { return list_.Remove(id); }
    int operator+=(Handler handler) { return Subscribe(std::move(handler)); }
    void operator-=(int id) { Unsubscribe(id); }
    void Invoke(Args... args) { list_.Call(args...); }
    void Clear() { list_.Clear(); }
    bool empty() const { return list_.empty(); }
    std::size_t subscriberCount() const { return list_.size(); }

  private:
    CallbackList<Args...> list_;
};

}  // namespace Toffola::Platform
