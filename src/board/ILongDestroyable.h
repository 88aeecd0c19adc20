#pragma once

#include <functional>

namespace Toffola::Scripts::Items {

// An object whose destruction has a long second part (a package's second blast, a marmalade
// fly). While any such object can be started and has not finished, the turn does not end.
class ILongDestroyable {
  public:
    virtual ~ILongDestroyable() = default;

    virtual void SecondPartDestroyAnimation(std::function<void()> callback) = 0;
    virtual bool CanBeStarted() = 0;
    virtual bool IsAnimationFinished() = 0;
    virtual int GetPriority() = 0;
};

}  // namespace Toffola::Scripts::Items
