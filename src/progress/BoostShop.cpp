/*
 * Fills the boost popup from a product and turns a tap on its buy button into a purchase. SetBoost
 * keeps the boost type and the callback and writes units and price into the labels; BuyBoost reads
 * both numbers back from there and hands everything to the AnimationEventManager on the same
 * object. SetBoost therefore has to come before BuyBoost.
 */
#include "progress/BoostShop.h"

#include "platform/core/GameObject.h"
#include "platform/storage/Localization.h"
#include "progress/AnimationEventManager.h"
#include "progress/LabelNumber.h"

namespace Toffola::Scripts::GUI {

BoostProduct BoostShop::Product(Level::BoostType type) {
    using T = Level::BoostType;
    struct Row {
        T type;
        const char* name;
        const char* description;
        int count, price;
    };
    static const Row kRows[] = {
        {T::ExtraMoves, "Extra moves", "Five more moves for the level", 1, 12},
        {T::Packages, "Wrapped sweets", "Two wrapped sweets on the board at the start", 3, 15},
        {T::Stripes, "Striped sweets", "Two striped sweets on the board at the start", 3, 15},
        {T::ExtraTime, "Extra time", "Thirty more seconds for the level", 1, 12},
        {T::Bomb, "Bomb", "Blows up the sweets around the one you tap", 3, 20},
        {T::MulticolorCandy, "Colour bomb", "A colour bomb on the board at the start", 3, 20},
        {T::FreeMove, "Free move", "Swap two sweets without a match", 3, 10},
        {T::ExplodeArea, "Explosion", "Clears an area of the board", 3, 20},
        {T::Marmalade, "Marmalade", "A marmalade on the board at the start", 3, 15},
    };
    // The result is filled by position: BoostProduct has the description before the name, the rows
    // the other way round, and swapping the two strings would still compile.
    for (const Row& row : kRows)
        if (row.type == type)
            return {type, nullptr, row.description, 0, row.name, 0, row.count, row.price};
    // A type without a row is offered under its enum name, one unit at price 0.
    return {type, nullptr, "", 0, std::string(Level::BoostTypeNames.Name(type)), 0, 1, 0};
}

void BoostShop::SetBoost(const BoostProduct& product, std::function<void()> callback) {
    type_ = product.boostType;
    callback_ = std::move(callback);
    if (auto* label = nameLabel.Get()) label->text = product.name;
    if (auto* label = descriptionLabel.Get())
        label->text = product.descriptionLocalizationRefrence > 0
                          ? Platform::Localization::GetText(product.descriptionLocalizationRefrence,
                                                            product.description)
                          : product.description;
    // BuyBoost reads this text back, so any new format must stay readable for LabelNumber.
    if (auto* label = countLabel.Get()) label->text = "x" + std::to_string(product.count);
    if (auto* label = priceLabel.Get()) label->text = std::to_string(product.GemPrices);
    // Without a product icon, the picture already set stays.
    if (auto* image = iconImage.Get(); image && product.icon) image->sprite = product.icon;
    gameObject()->SetActive(true);
}

void BoostShop::BuyBoost() {
    const auto count = LabelNumber::Read(countLabel, "Boost shop");
    const auto price = LabelNumber::Read(priceLabel, "Boost shop");
    auto* menu = GetComponent<AnimationEventManager>();
    if (!count || !price || !menu) return;  // logged; nothing is charged
    menu->BuyBoost(type_, *price, *count, callback_);
}

}  // namespace Toffola::Scripts::GUI
