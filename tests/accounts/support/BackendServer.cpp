/*
 * Runs a real server process on a temporary data folder and talks to its scripts over loopback as
 * a client would. Staff accounts are created by command-line runs on that folder before the server
 * starts; players are signed up by posts once it is running. The arguments and the port of the
 * first start are kept, so Stop followed by Restart brings back the same data at the same address.
 * A record from SignIn carries the session that later posts for that account need.
 */
#include "tests/accounts/support/BackendServer.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "protocol/ReplyText.h"
#include "protocol/RequestSignature.h"

namespace Toffola::Testing {

using Server::Testing::ServerProcess;

TempFolder::TempFolder() {
    std::random_device seed;
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folders.
    path_ = std::filesystem::temp_directory_path() /
            ("toffola-accounts-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// --- The backend -------------------------------------------------------------------------------

BackendServer::BackendServer(const std::vector<Staff>& staff,
                             const std::vector<std::string>& extraArgs)
    : outbox_(folder_.path() / "outbox") {
    const std::vector<std::string> data{"--data-dir", folder_.path().string()};
    for (const Staff& member : staff) {
        // The password goes to the command in a file, deleted as soon as the run is over. For
        // chief the words after the data folder are: admin create-staff chief --role Admin
        // --password-file, then the file's path.
        const auto file = folder_.path() / (member.name + ".password");
        std::ofstream(file) << member.password << "\n";
        auto command = data;
        for (const std::string& word :
             {std::string("admin"), std::string("create-staff"), member.name, std::string("--role"),
              member.role, std::string("--password-file"), file.string()})
            command.push_back(word);
        ServerProcess::Run(command);
        std::filesystem::remove(file);
    }
    // Kept as a member because Restart starts the server with the same arguments.
    args_ = data;
    args_.insert(args_.end(), {"--outbox", outbox_.string()});
    args_.insert(args_.end(), extraArgs.begin(), extraArgs.end());
    process_ = std::make_unique<ServerProcess>(args_, folder_.path() / "server.log");
    // No port was passed, so the one the process reports is stored for Url and Restart.
    port_ = process_->port();
}

// The port is kept, so Url stays the same during the outage and posts go to an address where this
// server no longer listens.
void BackendServer::Stop() {
    process_.reset();
}

// Call Stop first. The new process is constructed before the assignment releases the old one,
// which would still hold the port.
bool BackendServer::Restart() {
    process_ = std::make_unique<ServerProcess>(args_, folder_.path() / "server.log", port_);
    return Started() && process_->port() == port_;
}

bool BackendServer::RotateSessionKey() const {
    return ServerProcess::Run(
               {"--data-dir", folder_.path().string(), "admin", "rotate-session-key"}) == 0;
}

std::string BackendServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// What is signed depends on the script: sign-up signs name and password joined ("jon" and
// "pass-word1" give "jonpass-word1"), a ban signs the name, and storing coins signs the id as
// text.
std::string BackendServer::Sign(const std::string& subject) {
    return Protocol::RequestSignature::Sign(subject, "482917");
}

std::string BackendServer::Post(const std::string& script,
                                const std::map<std::string, std::string>& fields) const {
    return ServerProcess::Post(Url() + script, fields);
}

// An empty nick becomes the name plus " nick", so "jon" gets "jon nick". Any reply other than
// "success" counts as a failure, a name already taken included.
bool BackendServer::SignUp(const std::string& name, const std::string& password,
                           const std::string& nick, const std::string& email) const {
    return Post("kt_Register.php", {{"name", name},
                                    {"nick", nick.empty() ? name + " nick" : nick},
                                    {"password", password},
                                    {"kills", "0"},
                                    {"deaths", "1"},
                                    {"score", "0"},
                                    {"coins", "0"},
                                    {"email", email},
                                    {"multiemail", "0"},
                                    {"emailVerification", "1"},
                                    {"uIP", "127.0.0.1"},
                                    {"hash", Sign(name + password)}}) == "success";
}

std::optional<Protocol::UserRecordLine> BackendServer::SignIn(const std::string& name,
                                                              const std::string& password) const {
    return Protocol::UserRecordLine::Parse(Protocol::ReplyText::SplitFields(
        Post("kt_Login.php", {{"name", name}, {"password", password}})));
}

// The "name" field carries the account's number here, and the hash must cover that same text. The
// session has to belong to the same account, so pass a record from a recent SignIn.
bool BackendServer::StoreCoins(const Protocol::UserRecordLine& who, int coins) const {
    const std::string id = std::to_string(who.id);
    return Post("kt_DataBase.php", {{"coins", std::to_string(coins)},
                                    {"name", id},
                                    {"typ", "6"},
                                    {"hash", Sign(id)},
                                    {"session", who.session}}) == "save";
}

std::vector<std::string> BackendServer::Mails() const {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(outbox_))
        for (const auto& entry : std::filesystem::directory_iterator(outbox_))
            files.push_back(entry.path());
    // Directory order is unspecified, so the files are sorted by path; oldest first therefore
    // depends on file names that sort by age. Without an outbox folder the list is empty.
    std::sort(files.begin(), files.end());
    std::vector<std::string> mails;
    for (const auto& file : files) {
        std::ifstream in(file);
        mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return mails;
}

}  // namespace Toffola::Testing
