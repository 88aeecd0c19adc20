/*
 * Builds the one settings record the process shares and turns it into script addresses and name
 * checks. The first Instance() call loads it through Load(), which lays the local file over the
 * packaged resource, and later calls return the cached result. SetInstance(), Reload() and
 * UseServer() change that same cached state, so their effect reaches the next caller of
 * Instance(). No lock guards the state, so calls from several threads need their own
 * synchronisation.
 */
#include "accounts/kt_PortalisDataBase.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsField.h"

namespace Toffola::Accounts {

namespace {

// The flag is separate from the optional because an empty optional has two meanings: not looked
// for yet, or looked for and not found.
struct Shared {
    bool loaded = false;
    std::optional<kt_PortalisDataBase> settings;
};

Shared& State() {
    static Shared shared;
    return shared;
}

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, which bytes above 127 can be where char is signed.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

template <class T>
void Read(const nlohmann::json& record, const char* key, T& out) {
    Platform::ReadSettingsField(record, "PortalisSettings", key, out);
}

// A missing file is a normal case and gives none silently, while a file that can't be used is
// logged and then treated as if it were missing.
std::optional<nlohmann::json> LocalRecord() {
    const auto path = Platform::PlayerPrefs::DataDirectory() / kt_PortalisDataBase::kLocalFileName;
    std::ifstream file(path);
    if (!file) return std::nullopt;
    // The false argument turns parse exceptions off, so broken JSON comes back as a discarded
    // value and is caught by the next check.
    auto record = nlohmann::json::parse(file, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        Platform::Log::Warning("PortalisSettings: " + path.string() + " is not a settings record");
        return std::nullopt;
    }
    return record;
}

// Gives none only if both sources are missing; either one alone is enough, with the field
// initialisers filling whatever it doesn't set.
std::optional<kt_PortalisDataBase> Load() {
    auto packaged = Platform::Resources::LoadJson(kt_PortalisDataBase::kResourcePath);
    auto local = LocalRecord();
    if (!packaged && !local) return std::nullopt;
    kt_PortalisDataBase settings;
    // The order matters: the local record is applied second so that its keys win. If both set
    // PhpHostPath, the local value stays, while a key found only in the packaged record survives.
    if (packaged) kt_PortalisDataBase::Apply(*packaged, settings);
    if (local) kt_PortalisDataBase::Apply(*local, settings);
    return settings;
}

}  // namespace

// The pointer leads into the static state. Don't keep it across Reload() or SetInstance() with
// none, since both destroy the record it points to.
kt_PortalisDataBase* kt_PortalisDataBase::Instance() {
    Shared& shared = State();
    if (!shared.loaded) {
        shared.settings = Load();
        // Set even when Load() found nothing, so a missing record costs one lookup and not one per
        // call.
        shared.loaded = true;
    }
    return shared.settings ? &*shared.settings : nullptr;
}

// Marking the state as loaded keeps a removed record removed; otherwise the next Instance() would
// read the files again.
void kt_PortalisDataBase::SetInstance(std::optional<kt_PortalisDataBase> settings) {
    State().settings = std::move(settings);
    State().loaded = true;
}

void kt_PortalisDataBase::Reload() {
    State() = Shared{};
}

void kt_PortalisDataBase::UseServer(const std::string& url) {
    kt_PortalisDataBase* settings = Instance();
    if (!settings) {
        // With no record to change, one with default fields is installed first, so the second
        // Instance() call can't return null.
        SetInstance(kt_PortalisDataBase{});
        settings = Instance();
    }
    settings->PhpHostPath = url;
    if (!url.empty() && url.back() != '/') settings->PhpHostPath += '/';
}

const std::string& kt_PortalisDataBase::ScriptName(URLType type) const {
    // The function returns a reference, so the fallback for a value outside the enum needs static
    // storage.
    static const std::string none = "None";
    switch (type) {
        case URLType::Login:
            return LoginPhp;
        case URLType::Register:
            return RegisterPhp;
        case URLType::DataBase:
            return DataBasePhp;
        case URLType::Ranking:
            return RankingPhp;
        case URLType::Init:
            return InitPhp;
        case URLType::BanList:
            return BanListPhp;
        case URLType::Ban:
            return BanPhp;
        case URLType::ResetPassword:
            return ResetPassword;
        case URLType::ChangePassword:
            return ChangePassword;
        case URLType::RequestUser:
            return RequestUser;
        case URLType::Support:
            return SupportPhp;
        case URLType::Creator:
            return DataBaseCreator;
        case URLType::Clans:
            return ClanPhp;
        case URLType::Shop:
            return ShopPhp;
        case URLType::BugsPhp:
            return BugsPhp;
        case URLType::MessagePhp:
            return MessagePhp;
    }
    return none;
}

std::string kt_PortalisDataBase::GetUrl(URLType type) const {
    std::string url = PhpHostPath + ScriptName(type) + ".php";
    static const std::regex absolute(R"(^[A-Za-z][A-Za-z0-9+.\-]*://[^/\s?#]+(/[^\s]*)?$)");
    // Once per address: the refresh and the probe ask for theirs in every frame.
    if (!std::regex_match(url, absolute) && warnedUrls_.insert(url).second)
        Platform::Log::Warning(
            "URL is not well formed, please check if your php script have the same name and "
            "have assign the host path.");
    return url;
}

std::string kt_PortalisDataBase::ProbeUrl() const {
    if (!ConnectionProbeUrl.empty()) return ConnectionProbeUrl;
    return PhpHostPath + InitPhp + ".php";
}

// Matches anywhere in the name, not just whole words: "MyAdmin99" is caught by "admin", and
// "Scrapper" by "crap".
bool kt_PortalisDataBase::FilterName(const std::string& userName) const {
    const std::string name = Lower(userName);
    return std::any_of(UserNameFilters.begin(), UserNameFilters.end(),
                       [&](const std::string& word) {
                           // An empty entry has to be skipped because find("") succeeds at
                           // position 0 and would reject every name.
                           return !word.empty() && name.find(Lower(word)) != std::string::npos;
                       });
}

// Each setting that a record may override needs its own line here; a field without one keeps its
// default whatever the JSON says.
void kt_PortalisDataBase::Apply(const nlohmann::json& record, kt_PortalisDataBase& s) {
    if (!record.is_object()) {
        Platform::Log::Warning("PortalisSettings: the record is not an object");
        return;
    }
    Read(record, "PhpHostPath", s.PhpHostPath);
    Read(record, "SecretKey", s.SecretKey);
    Read(record, "OnLoginLoadLevel", s.OnLoginLoadLevel);
    Read(record, "CheckGameVersion", s.CheckGameVersion);
    Read(record, "AutomaticallyLoadScene", s.AutomaticallyLoadScene);
    Read(record, "UpdateIP", s.UpdateIP);
    Read(record, "DetectBan", s.DetectBan);
    Read(record, "RequiredEmailVerification", s.RequiredEmailVerification);
    Read(record, "CanRegisterSameEmail", s.CanRegisterSameEmail);
    Read(record, "BanComprobationInMid", s.BanComprobationInMid);
    Read(record, "PlayerCanChangeNick", s.PlayerCanChangeNick);
    Read(record, "ForceLoginScene", s.ForceLoginScene);
    Read(record, "MinPasswordLenght", s.MinPasswordLenght);
    Read(record, "CheckBanEach", s.CheckBanEach);
    Read(record, "FilterUserNames", s.FilterUserNames);
    Read(record, "LoginPhp", s.LoginPhp);
    Read(record, "RegisterPhp", s.RegisterPhp);
    Read(record, "DataBasePhp", s.DataBasePhp);
    Read(record, "RankingPhp", s.RankingPhp);
    Read(record, "InitPhp", s.InitPhp);
    Read(record, "BanListPhp", s.BanListPhp);
    Read(record, "BanPhp", s.BanPhp);
    Read(record, "ResetPassword", s.ResetPassword);
    Read(record, "ChangePassword", s.ChangePassword);
    Read(record, "RequestUser", s.RequestUser);
    Read(record, "SupportPhp", s.SupportPhp);
    Read(record, "BugsPhp", s.BugsPhp);
    Read(record, "MessagePhp", s.MessagePhp);
    Read(record, "DataBaseCreator", s.DataBaseCreator);
    Read(record, "ClanPhp", s.ClanPhp);
    Read(record, "ShopPhp", s.ShopPhp);
    Read(record, "UserNameFilters", s.UserNameFilters);
    Read(record, "ConnectionProbeUrl", s.ConnectionProbeUrl);
    Read(record, "RefreshInterval", s.RefreshInterval);
    Read(record, "SaveRetryInterval", s.SaveRetryInterval);
}

std::vector<std::string> kt_PortalisDataBase::DefaultFilters() {
    return {"admin",   "Admin", "idiot",   "stupid", "moron",    "dumb",      "loser",   "jerk",
            "crap",    "damn",  "bastard", "shit",   "fuck",     "asshole",   "bitch",   "merde",
            "connard", "puta",  "mierda",  "cabron", "scheisse", "arschloch", "stronzo", "cazzo"};
}

}  // namespace Toffola::Accounts
