#pragma once

#include <memory>

#include "server/http/Application.h"
#include "server/http/ServerConfig.h"

namespace Toffola::Server {

// The application behind the HTTP front: opens (and migrates) the database named by the
// configuration, and answers every script. Throws std::runtime_error when the database cannot
// be opened.
std::unique_ptr<IApplication> MakeApplication(const ServerConfig& config);

// "admin create-staff NAME --role Admin|Moderator --password-file FILE" and
// "admin rotate-session-key" (a new session key; every session ends): `argv` holds the words
// after "admin". Returns the process exit status; messages go to standard error.
int RunAdminCommand(const ServerConfig& config, int argc, char** argv);

}  // namespace Toffola::Server
