/*
 * Connects the configuration to the server's parts, for serving and for the admin commands. Each
 * path opens ServerParts with a system clock and logs to std::clog: MakeApplication hands the
 * parts to the script application, while a command uses them directly and returns an exit code.
 * That code is 0 for success, 2 for a wrong command line or name, and 1 when the work itself
 * fails.
 */
#include "server/scripts/MakeApplication.h"

#include <fstream>
#include <iostream>

#include "server/app/SystemClock.h"
#include "server/auth/AccountRules.h"
#include "server/auth/SessionKeyFile.h"
#include "server/scripts/ScriptApplication.h"

namespace Toffola::Server {

// Exceptions pass through to main, unlike those in the admin commands, which are caught here.
std::unique_ptr<IApplication> MakeApplication(const ServerConfig& config) {
    return std::make_unique<ScriptApplication>(
        ServerParts::Open(config, std::make_unique<SystemClock>(), std::clog));
}

namespace {

int Usage() {
    std::cerr << "usage: toffola-server admin create-staff NAME --role Admin|Moderator "
                 "--password-file FILE\n"
                 "       toffola-server admin rotate-session-key\n";
    return 2;
}

// A new session key, and every session ends at once (in running servers too: their tokens
// name a session generation that is gone). Running servers sign new sessions with the old key
// until they restart.
int RotateSessionKey(const ServerConfig& config) {
    try {
        // Opened before the key is rotated, so a failure to open ends the command without reaching
        // Rotate.
        auto parts = ServerParts::Open(config, std::make_unique<SystemClock>(), std::clog);
        SessionKeyFile::Rotate(config.SessionKeyFile());
        const long long accounts = parts->storage->EndAllSessions();
        std::cout << "session key rotated in " << config.SessionKeyFile().string() << "; the "
                  << "sessions of " << accounts
                  << " accounts ended (restart running servers to sign with the new key)"
                  << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "toffola-server: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace

// argv[0] is the word after "admin". With no such word argc is 0, and the count checks lead to
// Usage before argv[0] is read.
int RunAdminCommand(const ServerConfig& config, int argc, char** argv) {
    if (argc == 1 && std::string(argv[0]) == "rotate-session-key") return RotateSessionKey(config);
    if (argc < 2 || std::string(argv[0]) != "create-staff") return Usage();
    const std::string name = argv[1];
    std::string role, passwordFile;
    // Options come in pairs after the name: --role at 2 takes 3, then --password-file at 4 takes
    // 5. An option without its value gets the usage text, and a repeated one overrides the
    // earlier.
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if ((word == "--role" || word == "--password-file") && i + 1 < argc)
            (word == "--role" ? role : passwordFile) = argv[++i];
        else
            return Usage();
    }
    if (role != "Admin" && role != "Moderator") return Usage();
    if (passwordFile.empty()) return Usage();
    if (!AccountRules::ValidLoginName(name)) {
        std::cerr << "toffola-server: a staff name is 3 to 32 letters, digits, '_' or spaces\n";
        return 2;
    }
    std::ifstream in(passwordFile, std::ios::binary);
    std::string password;
    if (!in || !std::getline(in, password)) {
        std::cerr << "toffola-server: cannot read the password file " << passwordFile << "\n";
        return 1;
    }
    // getline removes only the LF, so a file with CRLF line ends would otherwise leave a CR in the
    // password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.empty()) {
        std::cerr << "toffola-server: the password file's first line is empty\n";
        return 1;
    }
    try {
        // Reached only after all input is checked, so a mistyped command does not open the
        // storage.
        auto parts = ServerParts::Open(config, std::make_unique<SystemClock>(), std::clog);
        Account account;
        account.loginName = name;
        account.nickName = name;
        account.email = "none";
        account.status =
            static_cast<int>(role == "Admin" ? AccountStatus::Admin : AccountStatus::Moderator);
        account.createdAt = parts->clock->Now();
        // Only the hash goes into the account, not the password.
        account.passwordHash = parts->hasher->Hash(password);
        if (parts->storage->CreateAccount(account, false) != IStorage::CreateResult::Created) {
            std::cerr << "toffola-server: an account named " << name << " exists already\n";
            return 1;
        }
        std::cout << "staff account " << name << " (" << role << ") created, ID " << account.id
                  << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "toffola-server: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace Toffola::Server
