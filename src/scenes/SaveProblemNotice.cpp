/*
 * Polls the store every frame and shows its save error in a panel until a deadline passes.
 */
#include "scenes/SaveProblemNotice.h"

#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scenes {

using Platform::PlayerPrefs;

void SaveProblemNotice::Update() {
    Platform::GameObject* panel = Panel.Get();
    if (!panel) return;
    const float now = Platform::Time::unscaledTime();
    const unsigned run = PlayerPrefs::SaveProblemRuns();
    // The run number is marked as shown only once there is a message, so a run with empty text is
    // looked at again next frame.
    if (run != shownRun_ && !PlayerPrefs::SaveProblem().empty()) {
        shownRun_ = run;
        if (auto* message = Message.Get())
            message->text = "<b>Your progress could not be saved on this device</b> (" +
                            PlayerPrefs::SaveProblem() +
                            ").\nIt is kept, and the game tries again at its next save.";
        // A new run while the panel is up replaces the text and restarts the countdown.
        hideAt_ = now + ShowSeconds;
        panel->SetActive(true);
    } else if (panel->activeSelf() && now >= hideAt_) {
        panel->SetActive(false);
    }
}

}  // namespace Toffola::Scenes
