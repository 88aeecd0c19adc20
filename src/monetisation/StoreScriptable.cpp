/*
 * Builds the store's settings from a JSON record, starting from the defaults in the struct. Load
 * fetches the record and hands it to Parse, which replaces the values it accepts and warns about
 * those it drops.
 */
#include "monetisation/StoreScriptable.h"

#include "monetisation/SettingsRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsField.h"

namespace Toffola::Scripts::Monetisation {

namespace {
constexpr const char* kRecord = "StoreScriptable";
}

StoreScriptable StoreScriptable::Load() {
    return LoadSettingsRecord<StoreScriptable>(kPath, kRecord);
}

StoreScriptable StoreScriptable::Parse(const nlohmann::json& record) {
    StoreScriptable s;
    Platform::ReadSettingsField(record, kRecord, "InAppIDs", s.InAppIDs);
    // An array replaces the default packs as a whole, so an empty one leaves no packs; a missing
    // or non-array field keeps the defaults.
    if (auto packs = record.find("gemsProducts"); packs != record.end() && packs->is_array()) {
        s.gemsProducts.clear();
        for (const auto& entry : *packs) {
            GemPack pack;
            if (entry.is_object()) {
                Platform::ReadSettingsField(entry, kRecord, "count", pack.count);
                Platform::ReadSettingsField(entry, kRecord, "price", pack.price);
            }
            // An entry that is not an object still has the initial count of 0, so this one test
            // drops it as well.
            if (pack.count < 1) {
                Platform::Log::Warning(std::string(kRecord) +
                                       ": gem pack left out: " + entry.dump());
                continue;
            }
            s.gemsProducts.push_back(pack);
        }
    }
    std::string decision = "ask";
    Platform::ReadSettingsField(record, kRecord, "decision", decision);
    using D = Platform::LocalStore::Decision;
    // "ask" and unknown names both leave the optional empty, which stands for asking the player;
    // only the unknown ones are warned about.
    if (decision == "approve")
        s.decision = D::Approve;
    else if (decision == "decline")
        s.decision = D::Decline;
    else if (decision == "defer")
        s.decision = D::Defer;
    else if (decision != "ask")
        Platform::Log::Warning(std::string(kRecord) + ": unknown decision \"" + decision +
                               "\", the player is asked");
    return s;
}

}  // namespace Toffola::Scripts::Monetisation
