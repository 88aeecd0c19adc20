#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/IStoreConfirmView.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Monetisation {

// The local store's "buy this?" in this scene, with Buy and Cancel; the store's view while it
// exists (a purchase still waiting from the scene before is asked again here).
class PurchaseConfirmView : public Platform::Behaviour, public Platform::IStoreConfirmView {
  public:
    Platform::Ref<Platform::GameObject> panel;
    Platform::Ref<Platform::Text> question;

    void AskToConfirm(const Platform::StoreProduct& product) override;
    void Dismiss() override;
    void Buy();
    void Cancel();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Toffola::Scripts::Monetisation
