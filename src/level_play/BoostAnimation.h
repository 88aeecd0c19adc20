#pragma once

#include <string>

#include "level_play/BoostType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Level {

// The behaviour of a bomb-boost effect object ("Boosts/area_explosion",
// "Boosts/simple_explosion"), bound to the touched square. Its animation calls ShowEffect and
// then OnFinished with the effect's boost kind (animation events "ShowEffect" and "OnFinished").
class BoostAnimation : public Platform::Behaviour {
  public:
    static constexpr float kFireworkLife = 1.0f;
    static constexpr float kCircleLife = 0.4f;

    Platform::Ref<Blocks::Square> square;
    // The kind the animation's "OnFinished" event passes.
    BoostType boostType = BoostType::Bomb;

    void ShowEffect();
    // Destroys what the boost hits, asks for matches and removes the effect object.
    void OnFinished(BoostType type);
    // What a bomb boost of `type` does to `square`: Bomb the square's item, ExplodeArea every
    // explodable item of its 3 x 3 block but multicolours; then matches are looked for.
    static void Explode(BoostType type, Blocks::Square* square);

    void OnAnimationEvent(const std::string& eventName) override;
};

}  // namespace Toffola::Scripts::Level
