#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {

class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Items {

// The package's shock wave: the items two and three squares away are pushed outward for a
// moment (their pictures move, the items stay), then the particle starts; the object deletes
// itself after 5 s.
class ExplAround : public Platform::Behaviour {
  public:
    static constexpr float kLifetime = 5.0f;

    float duration = 0.4f;
    float startParticle = 0.1f;
    std::string sound = "packageDestroy";
    // The package's square, set when the wave is made.
    Platform::Ref<Blocks::Square> square;

    void Start() override;

    // The items on the border of the (2 d + 1) square block around `square`.
    std::vector<Item*> Ring(int distance) const;

  private:
    Platform::Routine Push(std::vector<Platform::Ref<Item>> ring, float after, float distance);
    Platform::Routine Particle();
};

}  // namespace Toffola::Scripts::Items
