#pragma once

namespace Toffola::Platform {

// Told when its object's world placement changes (its transform or an ancestor's moved, turned
// or scaled), so caches of world shapes can go stale without the core knowing who keeps them.
class TransformListener {
  public:
    virtual void PlacementChanged() = 0;

  protected:
    ~TransformListener() = default;
};

}  // namespace Toffola::Platform
