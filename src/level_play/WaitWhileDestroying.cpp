#include "level_play/WaitWhileDestroying.h"

#include "platform/core/Time.h"

namespace Toffola::Scripts::Level {

WaitWhileDestroying::WaitWhileDestroying() : builtAt_(Platform::Time::time()) {}

bool WaitWhileDestroying::keepWaiting() {
    if (Platform::Time::time() - builtAt_ >= kRepairAfter) {
        // Destroying one item may take others with it: work on a copy of the references.
        auto stuck = watch_.items();
        for (const auto& ref : stuck) {
            Items::Item* item = ref.Get();
            if (!item || !item->gameObject()->activeInHierarchy() || !item->destroying) continue;
            item->SetDestroying(false);
            item->DestroyItem(false, true);
        }
    }
    return watch_.Any([](const Items::Item& item) { return item.destroying; });
}

}  // namespace Toffola::Scripts::Level
