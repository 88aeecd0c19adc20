#pragma once

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scripts::Core {
class InitScript;
}
namespace Toffola::Scripts::GUI {
class GUIEvents;
class MenuReference;
}  // namespace Toffola::Scripts::GUI

namespace Toffola::Scenes {

class GameArt;

// The advertising and store parts of a scene, drawn with the game's art: the ad manager and the
// store (made by the first scene, kept across loads), and each scene's cards on a canvas above
// everything: the house ad with its close button and reward countdown, the banner strip, the
// purchase confirmation and the waiting panel.
class MonetisationParts {
  public:
    // The ad manager and the store, unless they exist; first in a scene, so that they wake
    // before the scene's parts that use them.
    static void Services();
    // This scene's cards; the waiting panel (inactive) is returned.
    static Platform::GameObject* Cards(const GameArt* art);
    // The wallet's interstitial with the waiting panel, and its banner.
    static void Wallet(Scripts::Core::InitScript& wallet, Platform::GameObject* waiting);
    // The popups' interstitials, the video buttons of the gem shop, the life shop and the fail
    // offer, and the gem shop's packs from the store's settings.
    static void Popups(const GameArt* art, Scripts::GUI::MenuReference& menus);
    // The map: the interstitials of the wallet and the map screen (with the waiting panel) and
    // of every popup, the wallet's banner, the video buttons of the gem shop, the life shop and
    // the fail offer, and the gem shop's packs from the store's settings.
    static void Map(const GameArt* art, Scripts::Core::InitScript& wallet,
                    Scripts::GUI::GUIEvents& events, Scripts::GUI::MenuReference& menus);
};

}  // namespace Toffola::Scenes
