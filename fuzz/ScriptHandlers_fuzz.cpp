// Every script handler is fed arbitrary forms on a real SQLite database: whatever arrives, each
// request gets a reply and the process survives. The first byte picks the script; the rest is
// the url-encoded form. So that mutations reach past the signature and session checks, a few
// values stand for what the fuzzer cannot guess: "@player" and "@staff" become the live session
// of a signed-in player ("fuzzer") and of an Admin ("fuzzboss"); "@id" becomes the player's ID;
// a "hash" of "@sig:a+b" becomes the signature of the fields a and b joined, as the game signs.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ReplyText.h"
#include "protocol/RequestSignature.h"
#include "protocol/UserRecordLine.h"
#include "server/app/SystemClock.h"
#include "server/http/FormDecoder.h"
#include "server/scripts/ScriptApplication.h"

namespace {

using namespace Toffola::Server;

struct Script {
    const char* path;
    const char* method;
};
constexpr Script kScripts[] = {
    {"/kt_Login.php", "POST"},         {"/kt_Register.php", "POST"},
    {"/kt_ResetPassword.php", "POST"}, {"/kt_ChangePassword.php", "POST"},
    {"/kt_DataBase.php", "POST"},      {"/kt_Ranking.php", "POST"},
    {"/kt_BanList.php", "POST"},       {"/kt_Ban.php", "POST"},
    {"/kt_RequestUser.php", "POST"},   {"/kt_Support.php", "POST"},
    {"/kt_Bugs.php", "POST"},          {"/kt_Init.php", "GET"},
    {"/gettime.php", "GET"},           {"/kt_Verify.php", "GET"},
};

// Log lines of the handlers are not wanted on the fuzzer's console.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

class Harness {
  public:
    Harness() : log_(&nullBuffer_) {
        char folder[] = "/tmp/toffola-fuzz-app-XXXXXX";
        if (!::mkdtemp(folder)) __builtin_trap();
        folder_ = folder;
        ServerConfig config;
        config.dataDir = folder_;
        config.outbox = folder_ / "outbox";
        config.db = "sqlite:" + (folder_ / "toffola.db").string();
        config.publicUrl = "http://127.0.0.1:8080/";
        config.hashThreads = 1;
        secret_ = config.secretKey;
        app_ = std::make_unique<ScriptApplication>(
            ServerParts::Open(config, std::make_unique<SystemClock>(), log_));
        player_ = SignedIn("fuzzer", AccountStatus::NormalUser);
        staff_ = SignedIn("fuzzboss", AccountStatus::Admin);
    }
    ~Harness() {
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void Run(const Script& script, std::string_view body) {
        auto fields = FormDecoder::ParseUrlEncoded(body);
        if (!fields) return;  // the front answers HTTP 400 before any handler
        for (auto& [name, value] : *fields) {
            if (value == "@player") value = player_.session;
            if (value == "@staff") value = staff_.session;
            if (value == "@id") value = std::to_string(player_.id);
        }
        if (auto hash = fields->find("hash");
            hash != fields->end() && hash->second.rfind("@sig:", 0) == 0) {
            std::string subject;
            std::string_view names = std::string_view(hash->second).substr(5);
            while (!names.empty()) {
                const auto plus = names.find('+');
                if (auto field = fields->find(std::string(names.substr(0, plus)));
                    field != fields->end())
                    subject += field->second;
                names =
                    plus == std::string_view::npos ? std::string_view() : names.substr(plus + 1);
            }
            hash->second = Toffola::Protocol::RequestSignature::Sign(subject, secret_);
        }
        HttpRequest request;
        request.method = script.method;
        request.path = script.path;
        request.target = script.path;
        request.peerAddress = "127.0.0.1";
        request.contentType = "application/x-www-form-urlencoded";
        FieldList& sent = request.method == std::string("GET") ? request.query : request.form;
        for (const auto& [name, value] : *fields)
            sent.Add(name, value);
        sent.Settle();
        const HttpReply reply = app_->Handle(request);
        if (reply.status < 200 || reply.status > 599) __builtin_trap();
        // A changed password, a ban or a new nick ends a session: sign in again, so that the
        // next inputs still reach past the session check.
        Keep(player_);
        Keep(staff_);
    }

  private:
    struct SignedInAccount {
        long long id = 0;
        std::string session;
        Account made;  // as it was when signed in
    };
    // Puts the account back as it was made and signs it in again when a request changed it.
    void Keep(SignedInAccount& account) {
        auto& storage = *app_->parts().storage;
        const auto now = storage.FindById(account.id);
        if (!now) __builtin_trap();  // no script deletes accounts
        if (now->generation == account.made.generation && now->status == account.made.status &&
            now->passwordHash == account.made.passwordHash)
            return;
        storage.LiftBan(account.id);
        storage.SetStatus(account.id, account.made.status);
        storage.SetPassword(account.id, account.made.passwordHash);
        account = SignIn(*storage.FindById(account.id));
    }

    SignedInAccount SignedIn(const std::string& name, AccountStatus role) {
        auto& parts = app_->parts();
        Account account;
        account.loginName = name;
        account.nickName = name;
        account.email = "none";
        account.active = true;
        account.status = static_cast<int>(role);
        account.passwordHash = parts.hasher->Hash("fuzz-pw1");
        if (parts.storage->CreateAccount(account, false) != IStorage::CreateResult::Created)
            __builtin_trap();
        return SignIn(*parts.storage->FindById(account.id));
    }

    SignedInAccount SignIn(const Account& account) {
        const std::string& name = account.loginName;
        HttpRequest request;
        request.method = "POST";
        request.path = request.target = "/kt_Login.php";
        request.peerAddress = "127.0.0.2";  // guesses the fuzzer makes do not throttle this one
        request.form = {{"name", name}, {"password", "fuzz-pw1"}};
        const auto line = Toffola::Protocol::UserRecordLine::Parse(
            Toffola::Protocol::ReplyText::SplitFields(app_->Handle(request).body));
        if (!line) __builtin_trap();
        return {account.id, line->session, account};
    }

    NullBuffer nullBuffer_;
    std::ostream log_;
    std::filesystem::path folder_;
    std::string secret_;
    std::unique_ptr<ScriptApplication> app_;
    SignedInAccount player_, staff_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    if (size == 0) return 0;
    const auto& script = kScripts[data[0] % std::size(kScripts)];
    harness.Run(script, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
