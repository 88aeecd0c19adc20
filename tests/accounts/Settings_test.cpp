/*
 * Covers the settings record, the small helpers for time, numbers and digests, and the table that
 * turns server error codes into messages. The settings in use are one shared instance, read from
 * the data folder or the resources, so a test that replaces it or moves those folders ends by
 * putting them back and calling Reload. Tests that only need values build a record of their own
 * and leave the shared one alone. Warnings are part of the expected behaviour and are caught with
 * LogCapture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "accounts/kt_DataBaseUtils.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "platform/core/LogCapture.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "tests/accounts/support/AccountWorld.h"

namespace Toffola::Accounts {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using URLType = kt_PortalisDataBase::URLType;

// One test expects this text to be missing for a good address and another expects it for bad ones,
// so it has to match the logged wording exactly.
constexpr const char* kWarning =
    "URL is not well formed, please check if your php script have the same name and have "
    "assign the host path.";

TEST(PortalisSettings, FreshRecordHasTheShippedDefaults) {
    // Built directly and not read from a file, which is why the level to load is NextLevelName
    // here but map in the test that reads the resources.
    const kt_PortalisDataBase s;
    EXPECT_EQ(s.PhpHostPath, "");
    EXPECT_EQ(s.SecretKey.size(), 6u);
    // Finding no character outside the ten digits means that the whole text is made of digits.
    EXPECT_EQ(s.SecretKey.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(s.OnLoginLoadLevel, "NextLevelName");
    EXPECT_TRUE(s.CheckGameVersion && s.UpdateIP && s.DetectBan && s.RequiredEmailVerification &&
                s.BanComprobationInMid && s.PlayerCanChangeNick && s.ForceLoginScene &&
                s.FilterUserNames);
    EXPECT_FALSE(s.AutomaticallyLoadScene || s.CanRegisterSameEmail);
    EXPECT_EQ(s.MinPasswordLenght, 5);
    EXPECT_EQ(s.CheckBanEach, 10);
    EXPECT_EQ(s.UserNameFilters.size(), 24u);
    EXPECT_EQ(s.UserNameFilters[0], "admin");
    EXPECT_EQ(s.UserNameFilters[1], "Admin");
    EXPECT_EQ(s.RefreshInterval, 0.0f);
    EXPECT_EQ(s.ConnectionProbeUrl, "");
    // This number is 0 while RequiredEmailVerification is true, so it is not the flag simply
    // turned into an int.
    EXPECT_EQ(s.RequiereVerification(), 0);
    EXPECT_EQ(s.CanRegisterSameEmailInt(), 0);
}

TEST(PortalisSettings, ScriptsByTypeAndTheirAddresses) {
    kt_PortalisDataBase s;
    // GetUrl joins host, script name and extension without adding a slash, so the host has to end
    // with one.
    s.PhpHostPath = "http://127.0.0.1:8080/";
    // The rows follow the order of the enumerators, because the loop also checks their numbers
    // from 0 to 15. A type inserted in the middle would shift the later ones and fail here. Some
    // script names differ from the enumerator, as Creator and Clans do.
    const std::pair<URLType, const char*> table[] = {
        {URLType::Login, "kt_Login"},
        {URLType::Register, "kt_Register"},
        {URLType::DataBase, "kt_DataBase"},
        {URLType::Ranking, "kt_Ranking"},
        {URLType::Init, "kt_Init"},
        {URLType::BanList, "kt_BanList"},
        {URLType::Ban, "kt_Ban"},
        {URLType::ResetPassword, "kt_ResetPassword"},
        {URLType::ChangePassword, "kt_ChangePassword"},
        {URLType::RequestUser, "kt_RequestUser"},
        {URLType::Support, "kt_Support"},
        {URLType::Creator, "kt_DatabaseCreator"},
        {URLType::Clans, "kt_Clan"},
        {URLType::Shop, "kt_Shop"},
        {URLType::BugsPhp, "kt_Bugs"},
        {URLType::MessagePhp, "kt_Message"},
    };
    LogCapture log;
    int value = 0;
    for (const auto& [type, script] : table) {
        EXPECT_EQ(static_cast<int>(type), value++) << script;
        EXPECT_EQ(s.GetUrl(type), std::string("http://127.0.0.1:8080/") + script + ".php");
    }
    // A type outside the enumeration still gives an address, with None as the script, and causes
    // no warning because the host is well formed.
    EXPECT_EQ(s.GetUrl(static_cast<URLType>(99)), "http://127.0.0.1:8080/None.php");
    EXPECT_FALSE(log.Contains(kWarning));
    // Without an address of its own the probe asks the Init script; once one is set, it is used
    // just as written.
    EXPECT_EQ(s.ProbeUrl(), "http://127.0.0.1:8080/kt_Init.php");
    s.ConnectionProbeUrl = "https://example.org/";
    EXPECT_EQ(s.ProbeUrl(), "https://example.org/");
}

TEST(PortalisSettings, AnAddressThatIsNotAbsoluteIsWarnedAboutAndStillUsed) {
    kt_PortalisDataBase s;
    // The hosts are empty, without a scheme, with a single slash after the scheme, and with
    // spaces.
    for (const char* host : {"", "127.0.0.1/", "http:/x/", "http://host with space/"}) {
        // A new capture for each host keeps the counts apart. All hosts go through the same
        // record, so the warning has to come again when the host changes, though not for a
        // repeated request.
        LogCapture log;
        s.PhpHostPath = host;
        EXPECT_EQ(s.GetUrl(URLType::Login), std::string(host) + "kt_Login.php");
        EXPECT_EQ(s.GetUrl(URLType::Login), std::string(host) + "kt_Login.php");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << host;  // once, not at every request
        EXPECT_TRUE(log.Contains(LogLevel::Warning, kWarning)) << host;
    }
}

TEST(PortalisSettings, FilterNameFindsAnyEntryInAnyCase) {
    const kt_PortalisDataBase s;
    // An entry counts anywhere inside the name, as in superADMINguy, but a space within the word
    // breaks the match.
    const std::pair<const char*, bool> table[] = {
        {"", false},           {"Walker", false},   {"Admin", true},   {"superADMINguy", true},
        {"mIsTeRaDmIn", true}, {"Stronzo99", true}, {"adm in", false},
    };
    for (const auto& [name, filtered] : table)
        EXPECT_EQ(s.FilterName(name), filtered) << name;
}

TEST(PortalisSettings, TheRecordIsReadFromResourcesAndTheDataFolderOverridesIt) {
    Testing::TempFolder data;
    // Both folders have to be set before Reload, since they decide which file the next record
    // comes from.
    Platform::PlayerPrefs::SetDataDirectory(data.path());
    Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    kt_PortalisDataBase::Reload();
    ASSERT_NE(kt_PortalisDataBase::Instance(), nullptr);
    EXPECT_EQ(kt_PortalisDataBase::Instance()->OnLoginLoadLevel, "map");
    EXPECT_EQ(kt_PortalisDataBase::Instance()->UserNameFilters.size(), 24u);

    // The last value is text where a number belongs. That one setting is passed over with a
    // warning and stays at 10, while the other two are taken.
    std::ofstream(data.path() / "PortalisSettings.json")
        << R"({"PhpHostPath": "http://10.0.0.2:9000/", "SecretKey": "123456", "CheckBanEach": "x"})";
    kt_PortalisDataBase::Reload();
    // The capture begins after Reload and still sees the warning, because the file is read by the
    // Instance call that follows and not by Reload itself.
    LogCapture log;
    const kt_PortalisDataBase* s = kt_PortalisDataBase::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PhpHostPath, "http://10.0.0.2:9000/");
    EXPECT_EQ(s->SecretKey, "123456");
    EXPECT_EQ(s->CheckBanEach, 10);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CheckBanEach has the wrong type"));

    // The address is given without a final slash and UseServer adds it, which GetUrl relies on.
    // The change reaches the shared instance without a Reload.
    kt_PortalisDataBase::UseServer("http://127.0.0.1:1234");
    EXPECT_EQ(kt_PortalisDataBase::Instance()->PhpHostPath, "http://127.0.0.1:1234/");

    // No record anywhere: nothing to use.
    Platform::Resources::SetRoot(data.path() / "none");
    // With the resources pointed at a missing folder and this file gone, neither source is left,
    // and Instance returns null instead of a default record.
    std::filesystem::remove(data.path() / "PortalisSettings.json");
    kt_PortalisDataBase::Reload();
    EXPECT_EQ(kt_PortalisDataBase::Instance(), nullptr);
    // The folders are shared by the whole process, so they are put back before the last Reload to
    // keep later tests from seeing this one's.
    Platform::Resources::SetRoot({});
    Platform::PlayerPrefs::SetDataDirectory({});
    kt_PortalisDataBase::Reload();
}

TEST(DataBaseUtils, TimeFormatShowsHoursAndMinutesOfADay) {
    // Whole days are dropped and seconds are cut off, not rounded. 90060 seconds are one day, one
    // hour and one minute and show as 01h:01m, 59 seconds show no minute, and a negative time
    // shows as zero.
    const std::pair<double, const char*> table[] = {
        {0, "00h:00m"},     {59, "00h:00m"},    {60, "00h:01m"},
        {3599, "00h:59m"},  {3600, "01h:00m"},  {86399, "23h:59m"},
        {86400, "00h:00m"}, {90060, "01h:01m"}, {-5, "00h:00m"},
    };
    for (const auto& [seconds, text] : table)
        EXPECT_EQ(kt_DataBaseUtils::TimeFormat(seconds), text) << seconds;
}

TEST(DataBaseUtils, ToIntParsesDecimalsAndWarnsAboutTheRest) {
    // The flag says whether a warning is expected. A failed parse returns 0 just as the text 0
    // does, so only the warning tells them apart. A leading plus is accepted, while a leading
    // space or a value too large for an int is not.
    const std::tuple<const char*, int, bool> table[] = {
        {"0", 0, false},  {"42", 42, false}, {"-7", -7, false},
        {"+3", 3, false}, {"", 0, true},     {"12a", 0, true},
        {" 5", 0, true},  {"1.5", 0, true},  {"99999999999", 0, true},
    };
    for (const auto& [text, value, warned] : table) {
        LogCapture log;
        EXPECT_EQ(kt_DataBaseUtils::ToInt(text), value) << text;
        EXPECT_EQ(log.Contains(LogLevel::Warning, std::string("Can't parse this string: ") + text),
                  warned)
            << text;
    }
}

TEST(DataBaseUtils, SignatureIsTheLowerCaseDigestOfSubjectAndSecret) {
    // Puts a default record in place so that the result does not depend on the settings files.
    kt_PortalisDataBase::SetInstance(kt_PortalisDataBase{});
    // md5("walker482917")
    const std::string upper = kt_DataBaseUtils::Md5Sum("walker482917");
    std::string lower = upper;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(kt_DataBaseUtils::Signature("walker"), lower);
    // Makes sure that the digest contains letters, since otherwise the comparison above would say
    // nothing about case.
    EXPECT_NE(upper, lower);
    // This is the well-known MD5 digest of empty input, so it checks the algorithm without relying
    // on Signature.
    EXPECT_EQ(kt_DataBaseUtils::Md5Sum(""), "D41D8CD98F00B204E9800998ECF8427E");
    // With no settings there is nothing to sign with, and the result is empty instead of a digest
    // of the name alone.
    kt_PortalisDataBase::SetInstance(std::nullopt);
    EXPECT_EQ(kt_DataBaseUtils::Signature("walker"), "");
    kt_PortalisDataBase::Reload();
}

TEST(ErrorTable, EveryCodeHasItsMessage) {
    // Codes arrive as text. 14 and 0 lie just outside the known range and are reported as
    // undefined numbers, while a reply that is not a number, even an empty one, is repeated after
    // the words for an unknown error.
    const std::pair<const char*, const char*> table[] = {
        {"1", "Username does not exist"},
        {"2", "Password is incorrect!"},
        {"3", "Username is already existed"},
        {"4", "Invalid email address please type a valid email."},
        {"5", "The email is already taken, please try new."},
        {"6", "Email can't be send."},
        {"7", "Your account is not active yet, verify your email to active."},
        {"8", "User not found, have you sign out?"},
        {"9", "User or email is not found, or they are not of the same account."},
        {"10", "The server could not accept this request."},
        {"11", "Too many attempts, please wait a few minutes and try again."},
        {"12", "This reset key is wrong, used already or expired."},
        {"13", "The server is busy, please try again in a moment."},
        {"14", "Error code not define: 14"},
        {"0", "Error code not define: 0"},
        {"oops", "Unknown error: oops"},
        {"", "Unknown error: "},
    };
    for (const auto& [reply, message] : table)
        EXPECT_EQ(kt_Portalis::ErrorMessage(reply), message) << reply;
}

}  // namespace
}  // namespace Toffola::Accounts
