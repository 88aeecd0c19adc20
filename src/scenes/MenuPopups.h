#pragma once

#include <string>

#include "platform/core/Vector2.h"
#include "scenes/AccountWidgets.h"

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scripts::GUI {
class AnimationEventManager;
class MenuReference;
}  // namespace Toffola::Scripts::GUI

namespace Toffola::Scenes {

// The popups of the map and the level screen, one function each, drawn with the game's art:
// a dimmed layer (tagged "Popup") holding a framed panel named "Image" whose children carry the
// names the popups' components look for ("Image/Star1", "Image/Buttons/BuyLife/Price", ...).
// Every popup carries an AnimationEventManager that acts by the popup's name.
class MenuPopups {
  public:
    MenuPopups(const GameArt* art, Platform::GameObject* menus) : ui_(art), menus_(menus) {}

    // Builds every popup under the menu holder and fills `reference`; `camera` carries the
    // bonus wheel (a world object shown while its popup is open).
    void BuildAll(Scripts::GUI::MenuReference& reference, Platform::GameObject* camera);
    // The popups of a level: the shops, the settings, the reward, the continue offer and the
    // complete and failed menus.
    void BuildLevel(Scripts::GUI::MenuReference& reference);

    Platform::GameObject* MenuPlay();
    Platform::GameObject* LiveShop();
    Platform::GameObject* BoostShop();
    Platform::GameObject* GemsShop();
    Platform::GameObject* Settings(Platform::GameObject* logOut);
    Platform::GameObject* LogOut();
    Platform::GameObject* Reward();
    Platform::GameObject* Daily();
    Platform::GameObject* BonusSpin(Platform::GameObject* camera, Platform::GameObject* reward);
    Platform::GameObject* MenuComplete();
    Platform::GameObject* MenuFailed();
    Platform::GameObject* PreFailed();
    // The rate prompt's template ("Prefabs/Rate"), made by the wallet.
    static void RegisterRate(const GameArt* art);

  private:
    struct Built {
        Platform::GameObject* layer;
        Platform::GameObject* panel;
        Scripts::GUI::AnimationEventManager* menu;
    };
    Built Popup(const std::string& name, const std::string& title, Platform::Vector2 size);
    void CloseButton(const Built& popup, Platform::Vector2 panelSize);

    AccountWidgets ui_;
    Platform::GameObject* menus_;
};

}  // namespace Toffola::Scenes
