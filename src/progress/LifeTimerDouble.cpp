/*
 * Joins a localized phrase and the timer's current text into one label, preferring the timer's own
 * text component and otherwise asking LabelText().
 */
#include "progress/LifeTimerDouble.h"

#include "platform/storage/Localization.h"

namespace Toffola::Scripts::Core {

void LifeTimerDouble::Update() {
    auto* label = text.Get();
    auto* source = timer.Get();
    if (!label || !source) return;
    const std::string timerText = source->text ? source->text->text : source->LabelText();
    label->text =
        "+1 " + Platform::Localization::GetText("life after", "life after") + " " + timerText;
}

}  // namespace Toffola::Scripts::Core
