/*
 * Starts a real HTTP server on a temporary folder and database, and talks to it over sockets as a
 * game client would. The constructor fills the configuration and Open builds clock, application
 * and server from it; Stop takes them down in reverse, and Reopen and Configure build them again
 * over the same data. The helpers for sign-up, sign-in and saves all end in Exchange, which keeps
 * idle connections per client address. Connections may be used from many threads, but stopping the
 * bed and changing its configuration belong to one.
 */
#include "tests/server/support/AppTestBed.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <pqxx/pqxx>
#include <sstream>

#include "protocol/ReplyText.h"
#include "protocol/RequestSignature.h"

namespace Toffola::Server::Testing {

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

namespace {
std::string RandomSuffix() {
    // sodium_init returns a negative value only on failure; 1 means it was already initialised and
    // is fine.
    if (sodium_init() < 0) return "0";
    return std::to_string(randombytes_random()) + std::to_string(randombytes_random());
}

// Every byte but the unreserved ones %-encoded, so any byte sequence reaches the server intact.
std::string FormEncode(const AppTestBed::Fields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        for (const std::string* text : {&name, &value}) {
            // Read as unsigned char, since a negative char would be invalid for isalnum and would
            // give a negative index into kHex.
            for (const unsigned char c : *text) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    body += static_cast<char>(c);
                } else {
                    body += '%';
                    // High half first, then low: '/' is 0x2F, so the two digits are '2' and 'F',
                    // giving %2F.
                    body += kHex[c >> 4];
                    body += kHex[c & 15];
                }
            }
            // The equals sign follows the name only, so an empty value still yields "name=".
            if (text == &name) body += '=';
        }
    }
    return body;
}
}  // namespace

std::unique_ptr<PgSchema> PgSchema::Create() {
    const char* base = std::getenv("TOFFOLA_TEST_PG");
    if (!base || !*base) return nullptr;
    auto schema = std::unique_ptr<PgSchema>(new PgSchema());
    schema->base_ = base;
    // The name is set before anything can throw, so the destructor has it when the creation fails
    // halfway; IF EXISTS covers a schema that was not made.
    schema->name_ = "t" + RandomSuffix();
    pqxx::connection connection(schema->base_);
    pqxx::nontransaction work(connection);
    work.exec("CREATE SCHEMA " + schema->name_);
    // A base URL that already has a query gets its next parameter with '&', any other starts one
    // with '?'. The %3D is an encoded '=' inside the value, so each connection opened with url()
    // gets a search_path of this schema.
    const char joiner = schema->base_.find('?') == std::string::npos ? '?' : '&';
    schema->url_ = schema->base_ + joiner + "options=-csearch_path%3D" + schema->name_;
    return schema;
}

PgSchema::~PgSchema() {
    // An exception that left a destructor would end the test process, so a failed drop is ignored.
    try {
        pqxx::connection connection(base_);
        pqxx::nontransaction work(connection);
        work.exec("DROP SCHEMA IF EXISTS " + name_ + " CASCADE");
    } catch (...) {
    }
}

bool AppTestBed::Available(Backend backend) {
    const char* pg = std::getenv("TOFFOLA_TEST_PG");
    // An empty variable counts as unset, just as in PgSchema::Create.
    return backend == Backend::Sqlite || (pg && *pg);
}

AppTestBed::AppTestBed(Backend backend, std::string databaseUrl, std::string smtpUrl) {
    folder_ = std::filesystem::temp_directory_path() / ("toffola-app-" + RandomSuffix());
    std::filesystem::create_directories(folder_);
    config_.dataDir = folder_;
    config_.outbox = folder_ / "outbox";
    config_.publicUrl = "http://127.0.0.1:8080/";
    config_.smtp = std::move(smtpUrl);
    // A schema is created only when no URL was given; a bed that was handed one leaves the schema
    // to its owner.
    if (databaseUrl.empty() && backend == Backend::Postgres) {
        schema_ = PgSchema::Create();
        if (!schema_) throw std::runtime_error("TOFFOLA_TEST_PG is not set");
        databaseUrl = schema_->url();
    }
    config_.db = databaseUrl.empty() ? "sqlite:" + (folder_ / "toffola.db").string() : databaseUrl;
    log_.open(folder_ / "server.log");
    // Port 0 lets the system choose a free port, so several beds can run side by side; Open asks
    // the server which one it got.
    config_.port = 0;
    config_.threads = 4;
    config_.rateLimit = 0;  // tests send bursts from one address; the limiter has its own tests
    Open(std::make_unique<ManualClock>());
}

void AppTestBed::Open(std::unique_ptr<ManualClock> clock) {
    // Ownership of the clock moves into the application on the next line. The raw pointer is kept
    // for moving the time in tests and is valid until Stop.
    clock_ = clock.get();
    app_ = std::make_unique<ScriptApplication>(ServerParts::Open(config_, std::move(clock), log_));
    server_ = std::make_unique<HttpServer>(config_, *app_);
    server_->Start();
    port_ = server_->Port();
}

void AppTestBed::Stop() {
    // Makes a second call harmless, which Reopen relies on after Configure has already stopped the
    // bed.
    if (!app_) return;
    // Has to be read before app_ goes, because the application owns the clock.
    stoppedAt_ = clock_->Now();
    // The server holds a reference to the application, so it must be gone first.
    server_.reset();
    app_.reset();
    clock_ = nullptr;
}

void AppTestBed::Reopen() {
    Stop();
    {
        std::lock_guard lock(idleMutex_);
        // These connections lead to the stopped server, and the new one may listen on another
        // port.
        idle_.clear();
    }
    Open(std::make_unique<ManualClock>(stoppedAt_));  // the virtual time goes on
}

void AppTestBed::Configure(const std::function<void(ServerConfig&)>& adjust) {
    // The server is down while the configuration changes, so nothing reads it at the same time.
    Stop();
    adjust(config_);
    Reopen();
}

AppTestBed::~AppTestBed() {
    idle_.clear();
    // Closes the log and database users before the folder is removed. The schema, being a member,
    // is dropped after this body, when the application no longer uses it.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

HttpReply AppTestBed::Post(const std::string& script, const Fields& fields,
                           const std::string& peer) {
    return Exchange(peer, FrontTestClient::FormPost("/" + script + ".php", FormEncode(fields)));
}

HttpReply AppTestBed::Get(const std::string& target, const std::string& peer) {
    return Exchange(peer, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

HttpReply AppTestBed::Exchange(const std::string& peer, const std::string& request) {
    // An idle connection may have been closed by the server's idle timeout (before it read the
    // request): then one retry on a fresh connection. A fresh connection is never retried, so a
    // request is not sent twice.
    for (bool reused = true; reused;) {
        std::unique_ptr<FrontTestClient> client;
        {
            std::lock_guard lock(idleMutex_);
            if (auto it = idle_.find(peer); it != idle_.end()) {
                // The client is taken out of the pool under the lock, so two threads with the same
                // peer can't write to one connection.
                client = std::move(it->second);
                idle_.erase(it);
            }
        }
        reused = client != nullptr;
        if (!client)
            client = std::make_unique<FrontTestClient>(port_, std::chrono::seconds(10), peer);
        if (!client->Send(request)) continue;
        const auto reply = client->ReadReply();
        if (!reply) continue;
        // The connection goes back to the pool unless the server announced that it will close it.
        if (auto it = reply->headers.find("connection");
            it == reply->headers.end() || it->second != "close") {
            std::lock_guard lock(idleMutex_);
            idle_.emplace(peer, std::move(client));
        }
        HttpReply result;
        result.status = reply->status;
        if (auto it = reply->headers.find("content-type"); it != reply->headers.end())
            result.contentType = it->second;
        result.body = reply->body;
        return result;
    }
    throw std::runtime_error("no reply from the server on port " + std::to_string(port_));
}

std::string AppTestBed::Sig(const std::string& subject) const {
    return Protocol::RequestSignature::Sign(subject, config_.secretKey);
}

// The signature covers name and password joined without a separator. Note the reversed flag:
// verifyEmail true is sent as emailVerification "0".
std::string AppTestBed::SignUp(const std::string& name, const std::string& password,
                               const std::string& nick, bool verifyEmail, const std::string& email,
                               int multiEmail, const std::string& peer) {
    return Post("kt_Register",
                {{"name", name},
                 {"nick", nick},
                 {"password", password},
                 {"kills", "0"},
                 {"deaths", "1"},
                 {"score", "0"},
                 {"coins", "0"},
                 {"email", email},
                 {"multiemail", std::to_string(multiEmail)},
                 {"emailVerification", verifyEmail ? "0" : "1"},
                 {"uIP", "127.0.0.1"},
                 {"hash", Sig(name + password)}},
                peer)
        .body;
}

// Callers must test the result before they use it, as a refused sign-in gives no record.
std::optional<Protocol::UserRecordLine> AppTestBed::SignIn(const std::string& name,
                                                           const std::string& password) {
    const auto reply = Post("kt_Login", {{"name", name}, {"password", password}});
    return Protocol::UserRecordLine::Parse(Protocol::ReplyText::SplitFields(reply.body));
}

// Signs up and then signs in, because the session needed for later saves comes with the sign-in
// reply. Failures throw, so a test stops at the setup step that went wrong.
Protocol::UserRecordLine AppTestBed::Player(const std::string& name, const std::string& password) {
    const std::string result = SignUp(name, password, name + " nick");
    if (result != "success") throw std::runtime_error("sign-up of " + name + ": " + result);
    auto line = SignIn(name, password);
    if (!line) throw std::runtime_error("sign-in of " + name + " failed");
    return *line;
}

// Writes the account straight into the storage, since the sign-up helper has no way to ask for a
// role.
Protocol::UserRecordLine AppTestBed::Staff(const std::string& name, AccountStatus role,
                                           const std::string& password) {
    Account account;
    account.loginName = name;
    account.nickName = name;
    account.email = "none";
    account.status = static_cast<int>(role);
    // Hashed by the application's own hasher so that the ordinary sign-in below accepts the
    // password.
    account.passwordHash = app_->parts().hasher->Hash(password);
    if (storage().CreateAccount(account, false) != IStorage::CreateResult::Created)
        throw std::runtime_error("staff account " + name + " not created");
    auto line = SignIn(name, password);
    if (!line) throw std::runtime_error("sign-in of " + name + " failed");
    return *line;
}

// Goes to the same script as a record save; typ "3" instead of "1" selects the play time, and the
// reply on success is "successpt".
std::string AppTestBed::AddPlayTime(const std::string& name, const std::string& session,
                                    const std::string& seconds) {
    return Post("kt_DataBase", {{"playTime", seconds},
                                {"name", name},
                                {"typ", "3"},
                                {"hash", Sig(name)},
                                {"session", session}})
        .body;
}

std::vector<std::string> AppTestBed::OutboxMails() const {
    std::vector<std::filesystem::path> files;
    // The outbox folder may not exist yet, and iterating over a missing one would throw; the
    // result is then empty.
    if (std::filesystem::exists(config_.outbox))
        for (const auto& entry : std::filesystem::directory_iterator(config_.outbox))
            if (entry.path().extension() == ".eml") files.push_back(entry.path());
    // Directory order is unspecified, so sorting by path gives the same order on each call.
    std::sort(files.begin(), files.end());
    std::vector<std::string> mails;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return mails;
}

std::string AppTestBed::DatabaseText() const {
    std::string text;
    if (!schema_) {
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            // rfind with position 0 is a prefix test, so files that SQLite keeps beside the
            // database, such as toffola.db-wal, are read too.
            if (entry.path().filename().string().rfind("toffola.db", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }
    pqxx::connection connection(schema_->url());
    pqxx::nontransaction work(connection);
    // The schema's URL sets the search path, so current_schema() is the one made for this bed and
    // other tables stay out.
    for (const auto& table : work.exec("SELECT table_name FROM information_schema.tables "
                                       "WHERE table_schema = current_schema()")) {
        // Table names can't be bound as parameters, so the name is quoted before it is put into
        // the statement.
        const std::string name = connection.quote_name(table[0].as<std::string>());
        // Casting the whole row to text gives all its columns in one string, whatever the table
        // looks like.
        for (const auto& row : work.exec("SELECT t::text FROM " + name + " t"))
            text += row[0].as<std::string>() + "\n";
    }
    return text;
}

std::string AppTestBed::LogText() const {
    std::ifstream in(folder_ / "server.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace Toffola::Server::Testing
