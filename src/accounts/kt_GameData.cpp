/*
 * Keeps one configuration record for the whole process, read from a JSON resource. Instance fills
 * the static optional through FromResources on first use, and Reload empties it so that the next
 * Instance reads again.
 */
#include "accounts/kt_GameData.h"

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::Accounts {

namespace {

std::optional<kt_GameData>& Loaded() {
    static std::optional<kt_GameData> data;
    return data;
}

kt_GameData FromResources() {
    kt_GameData data;
    auto record = Platform::Resources::LoadJson(kt_GameData::kResourcePath);
    if (!record || !record->is_object()) {
        Platform::Log::Warning(std::string("kt_GameData: no record at ") +
                               kt_GameData::kResourcePath);
        return data;
    }
    // A present field of another type throws. What was read before it is kept, the rest stays at
    // the defaults.
    try {
        data.GameVersion = record->value("GameVersion", data.GameVersion);
        if (auto coins = record->find("VirtualCoins"); coins != record->end())
            data.VirtualCoins.InitialCoins =
                coins->value("InitialCoins", data.VirtualCoins.InitialCoins);
        if (auto team = record->find("GameTeam"); team != record->end() && team->is_array())
            for (const auto& entry : *team) {
                kt_GameData::GameTeamInfo info;
                info.UserName = entry.value("UserName", std::string());
                // Only 1 makes a moderator; a missing role or another number gives Admin.
                info.m_Role = entry.value("m_Role", 0) == 1
                                  ? kt_GameData::GameTeamInfo::Role::Moderator
                                  : kt_GameData::GameTeamInfo::Role::Admin;
                data.GameTeam.push_back(info);
            }
    } catch (const nlohmann::json::exception&) {
        Platform::Log::Warning("kt_GameData: a field has the wrong type");
    }
    return data;
}

}  // namespace

kt_GameData& kt_GameData::Instance() {
    if (!Loaded()) Loaded() = FromResources();
    return *Loaded();
}

bool kt_GameData::IsLoaded() {
    return Loaded().has_value();
}

void kt_GameData::Reload() {
    // References from Instance and pointers from FindTeamUser dangle after this.
    Loaded().reset();
}

// The pointer leads into GameTeam, so adding an entry may invalidate it. With duplicate names the
// first entry wins.
const kt_GameData::GameTeamInfo* kt_GameData::FindTeamUser(const std::string& userName) const {
    for (const auto& entry : GameTeam)
        if (entry.UserName == userName) return &entry;
    return nullptr;
}

}  // namespace Toffola::Accounts
