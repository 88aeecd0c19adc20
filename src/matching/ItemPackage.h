#pragma once

#include <functional>
#include <vector>

#include "board/ILongDestroyable.h"
#include "board/Item.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Items {

// A package bonus: destroys the 3 x 3 block around it after a delay, holding falling back
// meanwhile (its ItemDestroyAnimation runs the sequence). From the start of that sequence until
// its end the package is one of its field's long destructions.
class ItemPackage : public Item, public ILongDestroyable {
  public:
    static constexpr int kPriority = 0;

    Platform::Ref<Platform::GameObject> explosion;
    Platform::Ref<Platform::GameObject> explosion2;
    Platform::Ref<Platform::GameObject> circle;

    void Destroy(Item* item1, Item* item2) override;
    void Check(Item* item1, Item* item2) override;
    // Leaving the board ends the package's hold on falling and its long destruction.
    void OnDisable() override;

    // --- ILongDestroyable: the explosion sequence ---------------------------------------------
    // Starts the sequence if it has not started; `callback` runs when it has ended (at once when
    // it already has).
    void SecondPartDestroyAnimation(std::function<void()> callback) override;
    bool CanBeStarted() override;
    bool IsAnimationFinished() override { return animationFinished; }
    int GetPriority() override { return kPriority; }

  private:
    void Explode(Item* item1);
    void SequenceEnded();

    Platform::Ref<Platform::GameObject> blocker_;
    std::vector<std::function<void()>> secondPartDone_;
};

}  // namespace Toffola::Scripts::Items
