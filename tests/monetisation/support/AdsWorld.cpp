/*
 * Builds the worlds the advertising and store tests run in. Both constructors write the guest
 * record first, so the scene opens with the wanted lives and gems; the map then opens ready-made,
 * while the level is loaded and given its menus, ad cards and wallet piece by piece.
 */
#include "tests/monetisation/support/AdsWorld.h"

#include <cmath>

#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"
#include "progress/GuestRecord.h"
#include "scenes/MenuPopups.h"
#include "scenes/MonetisationParts.h"
#include "scenes/SceneCatalog.h"

namespace Toffola::Testing {

using Scripts::Level::GameState;

namespace {
constexpr double kFrame = 1.0 / 60;
// Rounds up and adds a frame so that a wait never falls short: 0.5 s is 30 frames and runs 31.
int FramesIn(double seconds) {
    return static_cast<int>(std::ceil(seconds / kFrame)) + 1;
}
}  // namespace

void Guest(int lives, int gems) {
    auto& user = Scripts::Core::GuestRecord::User();
    user.Life = lives;
    user.Score = gems;
    user.Deaths = 1;
    Scripts::Core::GuestRecord::Store();
}

MapWithAds::MapWithAds(int lives, int gems) {
    Guest(lives, gems);
    world.OpenMap();
}

// Counting frames lets the wait end even while the game's time scale is zero.
void MapWithAds::Real(double seconds) {
    world.Frames(FramesIn(seconds));
}

LevelWithAds::LevelWithAds(int gems) {
    Guest(5, gems);
    Scenes::MonetisationParts::Services();
    Scenes::SceneCatalog::Settings catalog;
    catalog.network = false;
    Scenes::SceneCatalog::Register(catalog);
    Platform::SceneManager::LoadScene("game");
    world.Frames(1);
    world.RunUntil([] { return Scripts::Level::LevelManager::THIS != nullptr; });
    controller = Scripts::Level::LevelManager::THIS;
    world.Build("2026-12-25 10:00:00");
    auto* canvas = Platform::UIBuilder::CreateCanvas("CanvasGlobal")->gameObject();
    Platform::GameObject* holder = Platform::UIBuilder::CreateRect("Menus", canvas)->gameObject();
    // Inactive until the popups are assigned and wired, so the menus do not become active half
    // filled.
    holder->SetActive(false);
    menus = holder->AddComponent<Scripts::GUI::MenuReference>();
    Scenes::MenuPopups popups(nullptr, holder);
    menus->PreFailed = popups.PreFailed();
    menus->GemsShop = popups.GemsShop();
    Platform::GameObject* waiting = Scenes::MonetisationParts::Cards(nullptr);
    Scenes::MonetisationParts::Wallet(*world.wallet(), waiting);
    Scenes::MonetisationParts::Popups(nullptr, *menus);
    holder->SetActive(true);
    world.RunUntil([this] {
        const auto s = controller->gameStatus();
        return s == GameState::Playing || s == GameState::Tutorial;
    });
    // A level may have stopped in Tutorial; tests are to start from Playing in either case.
    controller->gameStatus(GameState::Playing);
    world.Frames(2);
}

void LevelWithAds::Real(double seconds) {
    world.Frames(FramesIn(seconds));
}

}  // namespace Toffola::Testing
