#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Toffola::Accounts {

// The backend settings record "PortalisSettings": where the scripts are, the shared secret that
// signs requests, and how sign-up behaves. Loaded once from Resources/Settings on first use;
// a deployment may put a record of the same name in the data directory whose keys replace the
// packaged ones (the local set-up writes the server's address and secret there). Without any
// record Instance() is none and every request operation does nothing.
class kt_PortalisDataBase {
  public:
    enum class URLType {
        Login = 0,
        Register = 1,
        DataBase = 2,
        Ranking = 3,
        Init = 4,
        BanList = 5,
        Ban = 6,
        ResetPassword = 7,
        ChangePassword = 8,
        RequestUser = 9,
        Support = 10,
        Creator = 11,
        Clans = 12,
        Shop = 13,
        BugsPhp = 14,
        MessagePhp = 15,
    };

    std::string PhpHostPath;
    std::string SecretKey = "482917";
    std::string OnLoginLoadLevel = "NextLevelName";
    bool CheckGameVersion = true;
    bool AutomaticallyLoadScene = false;
    bool UpdateIP = true;
    bool DetectBan = true;
    bool RequiredEmailVerification = true;
    bool CanRegisterSameEmail = false;
    bool BanComprobationInMid = true;
    bool PlayerCanChangeNick = true;
    bool ForceLoginScene = true;
    int MinPasswordLenght = 5;
    int CheckBanEach = 10;
    bool FilterUserNames = true;
    std::string LoginPhp = "kt_Login";
    std::string RegisterPhp = "kt_Register";
    std::string DataBasePhp = "kt_DataBase";
    std::string RankingPhp = "kt_Ranking";
    std::string InitPhp = "kt_Init";
    std::string BanListPhp = "kt_BanList";
    std::string BanPhp = "kt_Ban";
    std::string ResetPassword = "kt_ResetPassword";
    std::string ChangePassword = "kt_ChangePassword";
    std::string RequestUser = "kt_RequestUser";
    std::string SupportPhp = "kt_Support";
    std::string BugsPhp = "kt_Bugs";
    std::string MessagePhp = "kt_Message";
    std::string DataBaseCreator = "kt_DatabaseCreator";
    std::string ClanPhp = "kt_Clan";
    std::string ShopPhp = "kt_Shop";
    std::vector<std::string> UserNameFilters = DefaultFilters();

    // Settings of this game beyond the record's own fields.
    // The connectivity probe's address; empty: the backend's own Init script.
    std::string ConnectionProbeUrl;
    // Seconds from one answered refresh sign-in to the next; 0: the first frame after it.
    float RefreshInterval = 0;
    // Seconds between attempts to store a change the server did not take because it could not
    // be reached (the change is kept and sent again until it is stored).
    float SaveRetryInterval = 5;

    static constexpr const char* kResourcePath = "Settings/PortalisSettings";
    static constexpr const char* kLocalFileName = "PortalisSettings.json";

    // The shared record, loaded on first use; none when no record exists.
    static kt_PortalisDataBase* Instance();
    // Replaces the shared record (none removes it); the next Instance() returns this one.
    static void SetInstance(std::optional<kt_PortalisDataBase> settings);
    // Forgets the shared record so that the next Instance() reads the resources again.
    static void Reload();
    // Points the shared record at the backend at `url` (a trailing "/" is added).
    static void UseServer(const std::string& url);

    // "{PhpHostPath}{script}.php"; logs the well-formedness warning (once per address) for a
    // URL that is not an absolute address and returns it all the same.
    std::string GetUrl(URLType type) const;
    const std::string& ScriptName(URLType type) const;
    std::string ProbeUrl() const;
    // True when the lower-cased name contains any lower-cased filter entry.
    bool FilterName(const std::string& userName) const;
    // The "emailVerification" field: 1 when verification is not required, else 0.
    int RequiereVerification() const { return RequiredEmailVerification ? 0 : 1; }
    int CanRegisterSameEmailInt() const { return CanRegisterSameEmail ? 1 : 0; }

    // Keys of `record` replace the fields of `into`; keys of the wrong type are logged and left.
    static void Apply(const nlohmann::json& record, kt_PortalisDataBase& into);
    static std::vector<std::string> DefaultFilters();

  private:
    mutable std::set<std::string> warnedUrls_;
};

}  // namespace Toffola::Accounts
