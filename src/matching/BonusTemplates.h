#pragma once

namespace Toffola::Scripts::Items {

// The bonus kinds' part of the item templates and the bonus effects' templates: sets the
// behaviours of the striped, package, multicolour, marmalade and time-bomb items (with their
// flies, label and explosion sequence) into the item templates, and registers the effects
// "Prefabs/Effects/_ExplosionAround", "Prefabs/Effects/Lightning",
// "Prefabs/Effects/MarmaladeExplosion", "Prefabs/Effects/BombExplosion" and the plus-five marker
// "PlusTime". Call it before the item templates are first instantiated.
class BonusTemplates {
  public:
    static constexpr int kFlies = 3;  // flies of a marmalade

    static void Register();
};

}  // namespace Toffola::Scripts::Items
