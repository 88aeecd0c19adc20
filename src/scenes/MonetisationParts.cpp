/*
 * Builds the ad and store objects of a scene and wires them to the popups, the wallet and the map
 * screen. Map runs the sequence: Cards creates the canvas and returns its waiting panel, which
 * Wallet and the map screen's interstitial then share, and Popups extends popups that must already
 * be built. Buttons reach their views and rewards through a Ref tested at each click, while the
 * store and the wallet are looked up at the click itself. Popups or children that cannot be found
 * are skipped, so a scene may have only some of them.
 */
#include "scenes/MonetisationParts.h"

#include "monetisation/AdCardView.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AdsReward.h"
#include "monetisation/AdsRewardFailed.h"
#include "monetisation/AdsRewardLife.h"
#include "monetisation/InterstitialSequence.h"
#include "monetisation/PurchaseConfirmView.h"
#include "monetisation/PurchaseFulfillment.h"
#include "monetisation/StoreIntegration.h"
#include "monetisation/StoreScriptable.h"
#include "monetisation/WaitingAds.h"
#include "monetisation/WalletBanner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "progress/AnimationEventManager.h"
#include "progress/GUIEvents.h"
#include "progress/InitScript.h"
#include "progress/MenuReference.h"
#include "scenes/AccountWidgets.h"

namespace Toffola::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::UIBuilder;
using Platform::Vector2;
namespace Ads = Scripts::Monetisation;

namespace {

constexpr int kCardsOrder = 50;  // above every other canvas

// The layer is switched off before it gets any children, so whatever is built under it stays
// hidden until the layer itself is activated. Without the "panel_dark" sprite, a plain black at
// 60% opacity does the dimming.
GameObject* DimLayer(const AccountWidgets& ui, const std::string& name, GameObject* parent) {
    auto* layer = UIBuilder::CreateImage(
        name, parent, ui.Sprite("panel_dark"), Platform::Image::Type::Simple,
        ui.Sprite("panel_dark") ? Platform::Color::white() : Platform::Color{0, 0, 0, 0.6f});
    layer->gameObject()->SetActive(false);
    return layer->gameObject();
}

// Turns a view's method into a click handler. The handler keeps a Ref instead of the raw pointer,
// so a click that comes after the view is gone does nothing.
template <class View>
std::function<void()> On(View* view, void (View::*op)()) {
    Ref<View> ref(view);
    return [ref, op] {
        if (auto* v = ref.Get()) (v->*op)();
    };
}

// The house ad: a framed card of sweets with a close button, and the countdown for a video.
void HouseAdCard(const AccountWidgets& ui, GameObject* root, Ads::AdCardView& view) {
    GameObject* layer = DimLayer(ui, "HouseAd", root);
    const Vector2 size{620, 860};
    GameObject* panel = ui.Panel("Card", layer, "Toffola", size);
    view.title = ui.Label("Title", panel, "", 34, {560, 60}, {0, 90}, AccountWidgets::kInk);
    view.title->bold = true;
    const char* sweets[] = {"item_multicolor", "item_package_1", "item_striped_h_4", "item_spiral"};
    // Subtracting 1.5 centres the four icons on the panel: x is -202.5, -67.5, 67.5 and 202.5. The
    // 135 step leaves 15 between icons 120 wide. Another number of sweets needs another middle
    // value.
    for (int i = 0; i < 4; ++i)
        ui.Icon("Sweet" + std::to_string(i + 1), panel, sweets[i], {120, 120},
                {(static_cast<float>(i) - 1.5f) * 135, 230});
    ui.Icon("Gem", panel, "icon_gem", {180, 180}, {0, 420});
    ui.Label("Caption", panel, "100 levels of sweets. New gem packs in the shop!",
             AccountWidgets::kTextSize, {540, 90}, {0, 560});
    auto* tap = ui.Button("Visit", panel, "Find out more", "button_green", {320, 90}, {0, 680},
                          On(&view, &Ads::AdCardView::Click), 30);
    (void)tap;
    view.countdown =
        ui.Label("Countdown", panel, "", 32, {540, 50}, {0, 780}, AccountWidgets::kInk);
    view.countdown->bold = true;
    // The x offset is 620 / 2 - 20 = 290, just short of half the panel's width, and follows `size`
    // if the card is resized.
    auto* close = ui.Button("Close", panel, "", "button_red", {80, 80}, {size.x / 2 - 20, -20},
                            On(&view, &Ads::AdCardView::Close));
    ui.Icon("X", close->gameObject(), "icon_close", {44, 44}, {0, 18});
    // The view gets the dimmed layer, not the framed panel, so switching `card` on or off takes
    // the dimming along with the panel.
    view.card = layer;
}

// The banner strip at the bottom of the screen, between the map's corner buttons.
void BannerStrip(const AccountWidgets& ui, GameObject* root, Ads::AdCardView& view) {
    GameObject* strip = ui.Panel("Banner", root, "", {400, 96}, {0.5f, 0.0f}, {0, 14});
    ui.Icon("Gem", strip, "icon_gem", {64, 64}, {-150, 14});
    ui.Label("Text", strip, "Sweet gem deals!", 28, {300, 56}, {30, 20}, AccountWidgets::kInk)
        ->bold = true;
    // The strip has no dimmed layer to hide it, so it is switched off here.
    strip->SetActive(false);
    view.banner = strip;
}

// The local store's confirmation.
void ConfirmPanel(const AccountWidgets& ui, GameObject* root, Ads::PurchaseConfirmView& view) {
    GameObject* layer = DimLayer(ui, "PurchaseConfirm", root);
    GameObject* panel = ui.Panel("Window", layer, "Toffola store", {580, 480});
    ui.Icon("Gem", panel, "icon_gem", {120, 120}, {0, 80});
    view.question = ui.Label("Question", panel, "", 32, {520, 90}, {0, 200}, AccountWidgets::kInk);
    view.question->bold = true;
    ui.Label("Note", panel, "A test store: no money is charged", 24, {520, 40}, {0, 260});
    ui.Button("Buy", panel, "Buy", "button_green", {220, 90}, {-125, 370},
              On(&view, &Ads::PurchaseConfirmView::Buy));
    ui.Button("Cancel", panel, "Cancel", "button_red", {220, 90}, {125, 370},
              On(&view, &Ads::PurchaseConfirmView::Cancel));
    view.panel = layer;
}

// The WaitingAds component sits on the layer that is returned, so callers hold the same object
// that the component belongs to.
GameObject* WaitingPanel(const AccountWidgets& ui, GameObject* root) {
    GameObject* layer = DimLayer(ui, "WaitingAds", root);
    GameObject* panel = ui.Panel("Window", layer, "", {520, 200});
    ui.Icon("Clock", panel, "icon_clock", {90, 90}, {-180, 55});
    ui.Label("Text", panel, "An advertisement is coming...", 30, {380, 80}, {50, 60},
             AccountWidgets::kInk)
        ->bold = true;
    layer->AddComponent<Ads::WaitingAds>();
    return layer;
}

// Adds a new sequence on each call without looking for an existing one, so a caller that may meet
// a prepared host has to test first, as Popups does. `waiting` may be null for a sequence without
// a waiting panel.
Ads::InterstitialSequence* Interstitial(GameObject* host, GameObject* waiting) {
    auto* sequence = host->AddComponent<Ads::InterstitialSequence>();
    sequence->waitingPanel = waiting;
    return sequence;
}

// `Reward` must be the real type of `reward`, since the static_cast is not checked at run time.
// The handler joins those already on the button, so a button with an old action must be cleared
// beforehand. Both button fields point to the same button.
template <class Reward>
void Video(Ads::AdsRewardBase* reward, Platform::Button* button) {
    reward->BtnRewardd = button;
    reward->BtnReward = button;
    Ref<Reward> ref(static_cast<Reward*>(reward));
    button->onClick.Add([ref] {
        if (ref) ref->OnGetMorePointsClicked();
    });
}

// A shop's own video button, with the reward its component grants.
template <class Reward>
void ShopVideo(const AccountWidgets& ui, GameObject* popup, const std::string& caption,
               Vector2 position) {
    // Leaving here also skips the reward component, so a popup that is absent or has no "Image"
    // child stays unchanged.
    Platform::Transform* panel = popup ? popup->transform()->Find("Image") : nullptr;
    if (!panel) return;
    auto* button = ui.Button("WatchVideo", panel->gameObject(), caption, "button_blue", {340, 70},
                             position, {}, 26);
    Video<Reward>(popup->AddComponent<Reward>(), button);
}

// Pairs the store's products with the shop's packs by position: gemsProducts[0] fills
// "Image/Pack1", gemsProducts[1] fills "Image/Pack2". The first pack not found ends the filling,
// so the packs must be numbered without gaps; products beyond the last pack are not shown, and
// packs beyond the last product keep their built texts.
void GemPacks(Scripts::GUI::MenuReference& menus) {
    GameObject* shop = menus.GemsShop.Get();
    if (!shop) return;
    const Ads::StoreScriptable store = Ads::StoreScriptable::Load();
    for (std::size_t i = 0; i < store.gemsProducts.size(); ++i) {
        Platform::Transform* pack = shop->transform()->Find("Image/Pack" + std::to_string(i + 1));
        if (!pack) break;
        // The count and the price are optional children, but one that is found must carry a Text
        // component, because the result is used directly.
        if (auto* count = pack->Find("Count"))
            count->GetComponent<Platform::Text>()->text =
                std::to_string(store.gemsProducts[i].count);
        if (auto* price = pack->Find("Buy/Price"))
            price->GetComponent<Platform::Text>()->text = store.gemsProducts[i].price;
    }
    // The store is looked up at each purchase instead of being captured, so the popup holds no
    // pointer to it and a click without a store does nothing. The pack number is passed on
    // unchanged.
    if (auto* menu = shop->GetComponent<Scripts::GUI::AnimationEventManager>())
        menu->buyPack = [](int pack) {
            if (auto* store = Ads::StoreIntegration::THIS) store->BuyPack(pack);
        };
}

}  // namespace

// The test on AdsManager::THIS stands for all three components, which is why they are added
// together to one object. A service added elsewhere would not be covered by it.
void MonetisationParts::Services() {
    if (Ads::AdsManager::THIS) return;
    GameObject* root = GameObject::Create("AdsManager");
    root->AddComponent<Ads::AdsManager>();
    root->AddComponent<Ads::StoreIntegration>();
    root->AddComponent<Ads::PurchaseFulfillment>();
}

// The views sit on the canvas root, while only the layers and the strip below it are switched off,
// so hiding a card leaves its view active. The banner and the house ad share one AdCardView.
GameObject* MonetisationParts::Cards(const GameArt* art) {
    AccountWidgets ui(art);
    auto* canvas = UIBuilder::CreateCanvas("CanvasAds", kCardsOrder);
    GameObject* root = canvas->gameObject();
    auto* cards = root->AddComponent<Ads::AdCardView>();
    BannerStrip(ui, root, *cards);
    GameObject* waiting = WaitingPanel(ui, root);
    HouseAdCard(ui, root, *cards);
    ConfirmPanel(ui, root, *root->AddComponent<Ads::PurchaseConfirmView>());
    return waiting;
}

void MonetisationParts::Wallet(Scripts::Core::InitScript& wallet, GameObject* waiting) {
    wallet.WaitingAds = waiting;
    wallet.interstitial = Interstitial(wallet.gameObject(), waiting);
    wallet.gameObject()->AddComponent<Ads::WalletBanner>();
}

void MonetisationParts::Popups(const GameArt* art, Scripts::GUI::MenuReference& menus) {
    AccountWidgets ui(art);
    // A popup that already has a sequence keeps it. The ones made here get no waiting panel,
    // unlike those of the wallet and the map screen.
    for (auto* menu :
         menus.gameObject()->GetComponentsInChildren<Scripts::GUI::AnimationEventManager>(true))
        if (!menu->interstitial) menu->interstitial = Interstitial(menu->gameObject(), nullptr);
    ShopVideo<Ads::AdsReward>(ui, menus.GemsShop.Get(), "Video: +10 gems", {0, 575});
    ShopVideo<Ads::AdsRewardLife>(ui, menus.LiveShop.Get(), "Video: a free life", {0, 500});
    if (GameObject* offer = menus.PreFailed.Get())
        if (auto* video = offer->transform()->Find("Image/Banner/Buttons/Video")) {
            // The video continues the level once watched; the offer stays open until then.
            auto* button = video->GetComponent<Platform::Button>();
            // This button comes with the popup, unlike the shops' buttons, so its former action is
            // removed first. The reward kind is then registered ahead of the handler that Video
            // adds, so that it is set before the video is asked for.
            button->onClick.Clear();
            button->onClick.Add([] {
                if (auto* w = Scripts::Core::InitScript::Instance)
                    w->currentReward = Scripts::Core::RewardsType::GetGoOn;
            });
            Video<Ads::AdsRewardFailed>(offer->AddComponent<Ads::AdsRewardFailed>(), button);
        }
    GemPacks(menus);
}

void MonetisationParts::Map(const GameArt* art, Scripts::Core::InitScript& wallet,
                            Scripts::GUI::GUIEvents& events, Scripts::GUI::MenuReference& menus) {
    GameObject* waiting = Cards(art);
    Wallet(wallet, waiting);
    events.interstitial = Interstitial(events.gameObject(), waiting);
    Popups(art, menus);
}

}  // namespace Toffola::Scenes
