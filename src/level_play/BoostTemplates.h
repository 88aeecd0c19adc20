#pragma once

namespace Toffola::Scripts::Level {

// The bomb boosts' effect templates "Boosts/area_explosion" and "Boosts/simple_explosion": a
// picture at sorting order 4 whose animation shows the particles and then fires the boost
// (BoostAnimation), and the particle effects "Prefabs/Effects/Firework" and
// "Prefabs/Effects/CircleExpl" unless the scene registered its own.
class BoostTemplates {
  public:
    static constexpr int kSortingOrder = 4;
    // When the animation shows the particles and when it fires the boost, in seconds.
    static constexpr float kShowEffectAt = 0.15f;
    static constexpr float kFinishedAt = 0.4f;

    static void Register();
};

}  // namespace Toffola::Scripts::Level
