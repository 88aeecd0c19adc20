/*
 * Counts each contact and plays the clip, provided a sound player exists at that moment.
 */
#include "progress/Tongue.h"

#include "platform/audio/SoundBase.h"

namespace Toffola::Scripts::GUI {

void Tongue::OnCollisionEnter2D(Platform::Collider2D* other) {
    (void)other;
    ++ticks_;
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayOneShot(clip);
}

}  // namespace Toffola::Scripts::GUI
