#include "monetisation/AdManagerScriptable.h"

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsField.h"

namespace Toffola::Scripts::Monetisation {

namespace {

constexpr const char* kRecord = "AdManagerScriptable";

template <class T>
void Field(const nlohmann::json& fields, const char* key, T& out) {
    Platform::ReadSettingsField(fields, kRecord, key, out);
}

void ReadEvent(const nlohmann::json& entry, std::vector<AdEvents>& out) {
    AdEvents event;
    const auto state = entry.is_object() && entry.contains("gameEvent")
                           ? Level::GameStateNames.FromJson(entry["gameEvent"])
                           : std::nullopt;
    const auto type = entry.is_object() && entry.contains("adType")
                          ? AdTypeNames.FromJson(entry["adType"])
                          : std::nullopt;
    if (entry.is_object()) Field(entry, "everyLevel", event.everyLevel);
    if (!state || !type || event.everyLevel < 1) {
        Platform::Log::Warning(std::string(kRecord) + ": ad event left out: " + entry.dump());
        return;
    }
    event.gameEvent = *state;
    event.adType = *type;
    out.push_back(event);
}

}  // namespace

AdManagerScriptable AdManagerScriptable::Load() {
    if (auto record = Platform::Resources::LoadJson(kPath)) return Parse(*record);
    Platform::Log::Warning(std::string(kRecord) + ": no record at " + kPath + ", defaults used");
    return {};
}

AdManagerScriptable AdManagerScriptable::Parse(const nlohmann::json& record) {
    AdManagerScriptable s;
    if (!record.is_object()) {
        Platform::Log::Warning(std::string(kRecord) + ": not an object, defaults used");
        return s;
    }
    if (auto events = record.find("adsEvents"); events != record.end() && events->is_array())
        for (const auto& entry : *events)
            ReadEvent(entry, s.adsEvents);
    Field(record, "appId", s.appId);
    Field(record, "admobUIDAndroid", s.admobUIDAndroid);
    Field(record, "admobUIDIOS", s.admobUIDIOS);
    Field(record, "rewardedVideoUIDAndroid", s.rewardedVideoUIDAndroid);
    Field(record, "rewardedVideoUIDIOS", s.rewardedVideoUIDIOS);
    Field(record, "bannerUID", s.bannerUID);
    Field(record, "waitingTimeoutSeconds", s.waitingTimeoutSeconds);
    if (auto ads = record.find("houseAds"); ads != record.end() && ads->is_object()) {
        Platform::LocalAdvertisingSettings& h = s.houseAds;
        Field(*ads, "latencySeconds", h.latencySeconds);
        Field(*ads, "fillRate", h.fillRate);
        Field(*ads, "forceFail", h.forceFail);
        Field(*ads, "neverAnswer", h.neverAnswer);
        Field(*ads, "rewardedVideoSeconds", h.rewardedVideoSeconds);
        Field(*ads, "seed", h.seed);
    }
    return s;
}

}  // namespace Toffola::Scripts::Monetisation
