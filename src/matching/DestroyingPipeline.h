#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "matching/DestroyBunch.h"
#include "platform/core/Behaviour.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::System {

// The scene's queue that destroys lists of items one list after another, with optional waits
// around them. The first instance publishes itself in THIS; a second one in the scene deletes
// its own object.
class DestroyingPipeline : public Platform::Behaviour {
  public:
    static inline DestroyingPipeline* THIS = nullptr;

    std::deque<DestroyBunch> pipeline;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Queues a bunch: a copy of `items`, destroyed in order with score and particles, then
    // `callback`.
    void DestroyItems(const std::vector<Items::Item*>& items, const Delays& delays,
                      std::function<void()> callback);

    // Hands `items` to the scene's pipeline, making it when the scene has none; with no engine
    // to make it in (or an inactive one) they are destroyed at once and `callback` runs, so no
    // caller waits for ever.
    static void Queue(const std::vector<Items::Item*>& items, const Delays& delays,
                      std::function<void()> callback);

  private:
    Platform::Routine Run();
    Platform::Routine Work(DestroyBunch& bunch);
    static void DestroyNow(const std::vector<Platform::Ref<Items::Item>>& items);
};

}  // namespace Toffola::Scripts::System
