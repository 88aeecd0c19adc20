/*
 * Destroys queued lists of items through a single coroutine, so one bunch ends before the next
 * begins. Queue finds or makes the published instance and passes the list to DestroyItems, which
 * appends it to the deque. Run polls that deque, awaits Work on the front bunch, then removes it
 * and runs its callback.
 */
#include "matching/DestroyingPipeline.h"

#include <string>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "matching/BonusBoard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Toffola::Scripts::System {

using Items::BonusBoard;
using Items::Item;

void DestroyingPipeline::Awake() {
    if (THIS && THIS != this) {
        Platform::Object::Destroy(gameObject());
        return;
    }
    THIS = this;
}

void DestroyingPipeline::Start() {
    // Only the published instance runs the loop; a duplicate that Awake rejected gets none, even
    // if its Start is still called.
    if (THIS == this) StartCoroutine(Run());
}

void DestroyingPipeline::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the published instance alone.
    if (THIS == this) THIS = nullptr;
}

void DestroyingPipeline::DestroyItems(const std::vector<Item*>& items, const Delays& delays,
                                      std::function<void()> callback) {
    if (BonusBoard::DestroyLog())
        for (Item* item : items)
            Platform::Log::Info("Add to pipeline " + (item ? item->gameObject()->name : ""));
    DestroyBunch bunch{{items.begin(), items.end()}, std::move(callback), delays};
    pipeline.push_back(std::move(bunch));
}

void DestroyingPipeline::Queue(const std::vector<Item*>& items, const Delays& delays,
                               std::function<void()> callback) {
    // A scene built without the pipeline gets one on first use.
    if (!THIS && Platform::Engine::Current())
        if (auto* go = Platform::GameObject::Create("DestroyingPipeline"))
            go->AddComponent<DestroyingPipeline>();
    // THIS is read again because the Awake of a component just made may have set it.
    if (THIS && THIS->gameObject()->activeInHierarchy()) {
        THIS->DestroyItems(items, delays, std::move(callback));
        return;
    }
    // The direct path ignores `delays`: the items go and the callback runs before Queue returns.
    DestroyNow({items.begin(), items.end()});
    if (callback) callback();
}

void DestroyingPipeline::DestroyNow(const std::vector<Platform::Ref<Item>>& items) {
    for (const auto& ref : items)
        if (ref) ref->DestroyItem(true, true, nullptr, false);
}

Platform::Routine DestroyingPipeline::Run() {
    while (true) {
        if (pipeline.empty()) {
            co_await Platform::WaitForFixedUpdate{};
            continue;
        }
        // The bunch stays at the front (and in place) until it is done.
        Platform::Routine work = Work(pipeline.front());
        co_await work;
        // The bunch leaves the deque before its callback runs, so a callback may queue more items,
        // and `done` keeps the callable alive meanwhile.
        DestroyBunch done = std::move(pipeline.front());
        pipeline.pop_front();
        if (done.callback) done.callback();
    }
}

// `bunch` refers to the deque's front element. Appending to a std::deque keeps references to its
// elements valid, so bunches queued during the waits do not disturb it.
Platform::Routine DestroyingPipeline::Work(DestroyBunch& bunch) {
    if (!bunch.items.empty()) {
        std::vector<Blocks::Square*> squares;
        const Level::FieldBoard* field = nullptr;
        for (const auto& ref : bunch.items)
            if (ref && ref->square) {
                squares.push_back(ref->square.Get());
                if (!field) field = ref->square->GetField();
            }
        // Runs before the first wait and the first destruction, while the items still have their
        // squares. The field is taken from the first item whose square yields one.
        BonusBoard::CheckSquares(field, squares);
    }
    const Delays delays = bunch.delays;
    const std::vector<Platform::Ref<Item>> items = bunch.items;
    if (delays.before) co_await Platform::WaitForSeconds(*delays.before);
    for (const auto& ref : items) {
        if (delays.beforeevery) co_await Platform::WaitForSeconds(*delays.beforeevery);
        // The item may have gone during a wait, so it is tested here, but its waits still count:
        // three items with beforeevery 0.1 and after 0.5 take about 0.8 s, even if one has
        // vanished.
        if (ref) ref->DestroyItem(true, true, nullptr, false);
        if (delays.afterevery) co_await Platform::WaitForSeconds(*delays.afterevery);
    }
    if (delays.after) co_await Platform::WaitForSeconds(*delays.after);
}

}  // namespace Toffola::Scripts::System
