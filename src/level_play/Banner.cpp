/*
 * Replays the pop from 0.6 to full scale at each enable and, with `seconds` above 0, schedules a
 * hide under the name kHide, which OnDisable cancels so it cannot cut a later showing short.
 */
#include "level_play/Banner.h"

#include "platform/animation/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Level {

namespace {
const char* const kHide = "HideBanner";
}  // namespace

void Banner::OnEnable() {
    auto* t = transform();
    Platform::Tweens::Kill(t);
    t->SetLocalScale({0.6f, 0.6f, 1.0f});
    Platform::Tweens::Scale(t, 1.0f, kPopSeconds).SetEase(Platform::Ease::OutBack);
    CancelInvoke(kHide);
    if (seconds > 0.0f) Invoke([this] { gameObject()->SetActive(false); }, seconds, kHide);
}

void Banner::OnDisable() {
    CancelInvoke(kHide);
}

}  // namespace Toffola::Scripts::Level
