/*
 * Answers the level screens' questions about lives and gems from the wallet, and passes boost
 * purchases to the shop popup.
 */
#include "progress/MenuScreenServices.h"

#include "progress/BoostShop.h"
#include "progress/InitScript.h"
#include "progress/MenuReference.h"

namespace Toffola::Scripts::GUI {

void MenuScreenServices::OpenBoostShop(Level::BoostType type, std::function<void()> bought) {
    auto* menus = MenuReference::THIS;
    auto* popup = menus ? menus->BoostShop.Get() : nullptr;
    // If the menus, the popup or its BoostShop is absent, nothing opens and `bought` is not
    // called.
    if (auto* shop = popup ? popup->GetComponent<BoostShop>() : nullptr)
        shop->SetBoost(BoostShop::Product(type), std::move(bought));
}

int MenuScreenServices::GetLife() {
    return Core::InitScript::Instance ? Core::InitScript::Instance->GetLife() : 0;
}

int MenuScreenServices::Gems() {
    return Core::InitScript::Gems;
}

}  // namespace Toffola::Scripts::GUI
