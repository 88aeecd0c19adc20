#pragma once

namespace Toffola::Scripts::System {

// What the object pool asks of a pooled object's behaviour before handing the object out again.
// The item implements it (its canBePooled flag); objects without one are always poolable.
class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual bool CanBePooled() const = 0;
};

}  // namespace Toffola::Scripts::System
