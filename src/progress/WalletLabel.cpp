/*
 * Pulls the value anew on each update, so nothing has to notify the label when lives or gems
 * change.
 */
#include "progress/WalletLabel.h"

#include "progress/InitScript.h"

namespace Toffola::Scripts::Core {

void WalletLabel::Update() {
    InitScript* wallet = InitScript::Instance;
    auto* label = text.Get();
    if (!wallet || !label) return;
    label->text = std::to_string(shows == Shows::Lives ? wallet->GetLife() : InitScript::Gems);
}

}  // namespace Toffola::Scripts::Core
