#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/LocalStore.h"

namespace Toffola::Scripts::Monetisation {

// One gem pack of the gem shop.
struct GemPack {
    int count = 0;
    std::string price;
};

// The store's settings record "Scriptable/StoreScriptable": the product ids, one per gem pack in
// the shop's order, the packs, and how the local store answers (none: it asks the player).
struct StoreScriptable {
    static constexpr const char* kPath = "Scriptable/StoreScriptable";

    std::vector<std::string> InAppIDs{"toffola.gems.50", "toffola.gems.150", "toffola.gems.400"};
    std::vector<GemPack> gemsProducts{{50, "0.99"}, {150, "2.49"}, {400, "4.99"}};
    std::optional<Platform::LocalStore::Decision> decision;

    static StoreScriptable Load();
    // A pack with a count below 1 or an unknown decision is left out (the decision: asked) with
    // a warning.
    static StoreScriptable Parse(const nlohmann::json& record);
};

}  // namespace Toffola::Scripts::Monetisation
