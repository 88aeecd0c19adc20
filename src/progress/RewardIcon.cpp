/*
 * Fills the reward popup in one of two ways: with a fixed icon chosen by index, or with a picture
 * copied from a wheel segment. Each way hides what the other shows, so the popup can be reused in
 * either order.
 */
#include "progress/RewardIcon.h"

#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/ui/UIBuilder.h"
#include "progress/RewardWheel.h"

namespace Toffola::Scripts::GUI {

namespace {
void SetText(const Platform::Ref<Platform::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->text = text;
}
}  // namespace

// Any index other than 0 gets the life texts, and an index outside the list leaves all icons
// hidden.
void RewardIcon::SetIconSprite(int i) {
    for (int k = 0; k < static_cast<int>(icons.size()); ++k)
        if (auto* icon = icons[static_cast<std::size_t>(k)].Get()) icon->SetActive(k == i);
    if (auto* holder = iconHolder.Get()) holder->SetActive(false);
    SetText(title, i == 0 ? "You got coins" : "You got life");
    SetText(caption, i == 0 ? "Coins" : "Life");
}

void RewardIcon::SetWheelReward(const RewardWheel& reward) {
    for (const auto& icon : icons)
        if (auto* i = icon.Get()) i->SetActive(false);
    if (auto* holder = iconHolder.Get()) {
        holder->SetActive(true);
        // Goes from the last child to the first, so removing one does not shift the indices still
        // to be visited.
        for (int k = holder->childCount() - 1; k >= 0; --k)
            Destroy(holder->GetChild(k));
        // The segment is a picture on the wheel; the popup shows the same picture at twice
        // its size.
        const auto* picture = reward.GetComponentInChildren<Platform::SpriteRenderer>();
        auto* image = Platform::UIBuilder::CreateImage("Segment", holder,
                                                       picture ? picture->sprite : nullptr);
        image->preserveAspect = true;
        // The picture is decoration and must not catch taps meant for controls beneath it.
        image->raycastTarget = false;
        image->transform()->SetLocalScale({2, 2, 1});
    }
    // A segment without a boost type pays gems, which the texts call coins.
    const bool gems = reward.type == Level::BoostType::None;
    SetText(title, gems ? "You got coins" : "You got the boost");
    SetText(caption, gems ? "Coins" : reward.description);
}

}  // namespace Toffola::Scripts::GUI
