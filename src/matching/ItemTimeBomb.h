#pragma once

#include <functional>
#include <string>

#include "board/Item.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Toffola::Platform {
class TextMesh;
}

namespace Toffola::Scripts::Items {

// A time bomb: counts down one turn at every finished turn while on the board and ends the
// level when it runs out; destroyed, it explodes and leaves.
class itemTimeBomb : public Item {
  public:
    int timer = 15;
    int startTimer = 15;
    Platform::Ref<Platform::TextMesh> timerLabel;
    std::string explosion = "Prefabs/Effects/BombExplosion";
    std::function<void()> OnExlodeAnimationFinished;

    void InitItem() override;
    // The count starts once the bomb knows its field (the pool hands it out before that).
    void Update() override;
    void OnDisable() override;
    void Destroy(Item* item1, Item* item2) override;

    void OnTurnEnd();
    // The lost-level animation: the level's limit becomes 0 and the bomb grows and shakes toward
    // the middle of the world; `callback` (default OnExlodeAnimationFinished) when it blows.
    void ExlodeAnimation(bool hide, std::function<void()> callback = {});

  protected:
    bool UpdateMayPause() const override { return armed_; }

  private:
    void Subscribe();
    void Unsubscribe();
    void ShowTimer();

    bool armed_ = false;
    Platform::Event<>* turnEnd_ = nullptr;
    int subscription_ = -1;
};

}  // namespace Toffola::Scripts::Items
