/*
 * Turns the ad manager's JSON record into a settings struct. Parse starts from the struct's
 * defaults, adds the ad events it can use, then gives the platform's field reader the remaining
 * fields, each bound to the member it may fill. Load passes the record's path and name to the
 * shared record loader.
 */
#include "monetisation/AdManagerScriptable.h"

#include "monetisation/SettingsRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsField.h"

namespace Toffola::Scripts::Monetisation {

namespace {

constexpr const char* kRecord = "AdManagerScriptable";

template <class T>
void Field(const nlohmann::json& fields, const char* key, T& out) {
    Platform::ReadSettingsField(fields, kRecord, key, out);
}

void ReadEvent(const nlohmann::json& entry, std::vector<AdEvents>& out) {
    // A missing key, or an entry that is not an object, comes back as JSON null. The contains test
    // is needed because operator[] on a const object requires the key to exist.
    const auto member = [&entry](const char* key) {
        return entry.is_object() && entry.contains(key) ? entry[key] : nlohmann::json();
    };
    const auto state = Level::GameStateNames.FromJson(member("gameEvent"));
    const auto type = AdTypeNames.FromJson(member("adType"));
    const nlohmann::json every = member("everyLevel");
    // The integer test has to stand before the range tests, since get throws on a null or a
    // string. Reading as long long lets 3000000000 be refused by the range instead of being
    // narrowed to an int.
    if (!state || !type || !every.is_number_integer() || every.get<long long>() < 1 ||
        every.get<long long>() > 1000000) {
        Platform::Log::Warning(std::string(kRecord) + ": ad event left out: " + entry.dump());
        return;
    }
    // The count starts at 0, so a rule with everyLevel 3 first fires on the third entry of its
    // state.
    out.push_back({*state, *type, every.get<int>(), 0});
}

}  // namespace

AdManagerScriptable AdManagerScriptable::Load() {
    return LoadSettingsRecord<AdManagerScriptable>(kPath, kRecord);
}

AdManagerScriptable AdManagerScriptable::Parse(const nlohmann::json& record) {
    AdManagerScriptable s;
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
    // The reference h points into s, so these fields land in the returned settings; without the
    // object the service's own defaults stay.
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
