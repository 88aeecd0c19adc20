#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Toffola::Server {

struct ConfigParseResult;

// Every setting of toffola-server. Each has a flag of the same name ("--port", "--max-body-bytes")
// and may also be given in the --config file as "name = value" (one a line, '#' starts a comment);
// a flag on the command line overrides the file.
struct ServerConfig {
    // The protocol's shared secret that signs requests (field "hash"). The game ships the same
    // value in its backend settings; a deployment sets its own with --secret-key or the config
    // file.
    static constexpr const char* kDefaultSecretKey = "482917";

    std::uint16_t port = 8080;  // 0 picks a free port; the real one is printed
    std::string bind = "127.0.0.1";
    std::string db;  // "sqlite:PATH" or "postgresql://..."; empty: SQLite in dataDir
    std::filesystem::path dataDir;
    std::string secretKey = kDefaultSecretKey;
    std::string gameVersion = "1.0";
    std::filesystem::path outbox;  // mail folder when no relay; empty: dataDir/outbox
    // The key that signs session tokens; empty: dataDir/session.key. Server processes sharing
    // one database name the same file.
    std::filesystem::path sessionKeyFile;
    std::string smtp;  // SMTP relay URL ("smtp://host:25", "smtps://..."); empty: outbox
    std::string mailFrom = "toffola@localhost";
    std::string publicUrl;  // base URL put in mailed links; empty: http://bind:port/
    std::string sqliteSync =
        "NORMAL";  // NORMAL survives a killed process; FULL survives power loss
    unsigned threads = 4;
    // Password hashes run on threads of their own; a sign-in or sign-up that finds hashQueue
    // hashes waiting, or hashQueuePerAddress of its own address's, is answered "busy" at once.
    // Few threads: each hash maps and faults in 19 MiB, and more than a couple at once slow
    // every other request of the process (the memory, not the cores, is what they share).
    unsigned hashThreads = 2;
    unsigned hashQueue = 64;
    unsigned hashQueuePerAddress = 16;

    // Limits of the HTTP front.
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxHeaderBytes = 8 * 1024;
    unsigned requestTimeoutMs =
        10'000;  // absolute deadline from a request's first byte to its reply
    unsigned idleTimeoutMs =
        60'000;  // a keep-alive connection with no request for this long is closed
    unsigned maxConnections = 4096;           // connections beyond this are closed at once
    unsigned maxConnectionsPerAddress = 256;  // from one client address
    double rateLimit = 1000;  // requests a second per client address; 0 turns it off
    double rateBurst = 2000;  // bucket size of the per-address limit
    // Peers (a front such as nginx) whose X-Real-IP header names the client: the per-address
    // limits and the sign-in throttle count that address. Anyone else's header is ignored.
    std::vector<std::string> trustedProxies;

    // A folder whose files are served to GET requests of every path that is not a script's (the
    // web client's page); empty: none.
    std::filesystem::path webRoot;
    // A settings file for the page (address and shared secret of a local set-up), answered at
    // /toffola-settings.json beside the web root and never cached; empty: none.
    std::filesystem::path webSettings;

    // TLS: both set serves HTTPS, both empty plain HTTP.
    std::filesystem::path tlsCert;
    std::filesystem::path tlsKey;

    // Words left after the options: empty to serve, else a subcommand ("admin", "create-staff",
    // ...) with its own arguments, in order.
    std::vector<std::string> command;
    std::filesystem::path configFile;  // the --config file read, if any

    // db, or the default SQLite file in the data directory.
    std::string DatabaseUrl() const;
    std::filesystem::path OutboxDir() const;
    std::filesystem::path SessionKeyFile() const;
    std::string PublicUrl() const;
    // What the web root must never serve: the data directory, the database, the key and mail
    // files, the config file.
    std::vector<std::filesystem::path> PrivatePaths() const;

    // An IP address as a peer's prints ("10.0.0.2" for "::FFFF:10.0.0.2"); none if `text` is
    // not one. Trusted proxies and forwarded client addresses are compared in this form.
    static std::optional<std::string> CanonicalAddress(const std::string& text);

    // Reads the command line (argv[0] is the program name) and the --config file it names.
    static ConfigParseResult Parse(int argc, const char* const* argv);

    // The data directory when none is given: $XDG_DATA_HOME/toffola-server, else
    // ~/.local/share/toffola-server, else ./toffola-server-data.
    static std::filesystem::path DefaultDataDir();
};

// What ServerConfig::Parse found.
struct ConfigParseResult {
    std::optional<ServerConfig> config;  // set when the program should go on
    int exitCode = 0;                    // otherwise: 0 after --help, 2 for bad flags
    std::string message;                 // help text or the error, for the user
};

}  // namespace Toffola::Server
