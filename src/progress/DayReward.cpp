/*
 * Shows the one mark that fits the day's state and hides the other two; marks left unset are
 * skipped.
 */
#include "progress/DayReward.h"

namespace Toffola::Scripts::GUI {

void DayReward::SetState(State state) {
    state_ = state;
    auto show = [](const Platform::Ref<Platform::GameObject>& mark, bool shown) {
        if (auto* m = mark.Get()) m->SetActive(shown);
    };
    show(passedMark, state == State::Passed);
    show(currentMark, state == State::Current);
    show(aheadMark, state == State::Ahead);
}

}  // namespace Toffola::Scripts::GUI
