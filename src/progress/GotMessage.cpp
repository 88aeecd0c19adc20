/*
 * Polls the player record each frame, so a new message needs no event.
 */
#include "progress/GotMessage.h"

#include "progress/GuestRecord.h"

namespace Toffola::Scripts::GUI {

void GotMessage::Update() {
    if (auto* label = text.Get()) label->text = Core::PlayerRecord::Get().Message;
}

}  // namespace Toffola::Scripts::GUI
