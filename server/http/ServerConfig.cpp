/*
 * Turns the command line and an optional config file into a ServerConfig, and derives the paths
 * and URLs that have computed defaults. Parse binds the options to a ServerConfig and some local
 * strings, runs the parser, copies the locals over and then checks the rules that span several
 * settings. The result carries a config only when all of that succeeds. The path getters fall back
 * to dataDir, so they give final values only once Parse has set it.
 */
#include "server/http/ServerConfig.h"

#include <CLI/CLI.hpp>
#include <boost/asio/ip/address.hpp>

#include <cstdlib>
#include <sstream>

namespace Toffola::Server {

std::string ServerConfig::DatabaseUrl() const {
    if (!db.empty()) return db;
    return "sqlite:" + (dataDir / "toffola.sqlite").string();
}

std::filesystem::path ServerConfig::OutboxDir() const {
    return outbox.empty() ? dataDir / "outbox" : outbox;
}

std::filesystem::path ServerConfig::SessionKeyFile() const {
    return sessionKeyFile.empty() ? dataDir / "session.key" : sessionKeyFile;
}

std::string ServerConfig::PublicUrl() const {
    // The result ends in a slash either way, so a relative path can be appended directly.
    if (!publicUrl.empty()) return publicUrl.back() == '/' ? publicUrl : publicUrl + "/";
    const bool v6 = bind.find(':') != std::string::npos;
    return (tlsCert.empty() ? "http://" : "https://") + (v6 ? "[" + bind + "]" : bind) + ":" +
           std::to_string(port) + "/";
}

std::optional<std::string> ServerConfig::CanonicalAddress(const std::string& text) {
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(text, ec);
    if (ec) return std::nullopt;
    // An IPv6 socket that also accepts IPv4 reports such peers in mapped form; reducing them to
    // plain IPv4 gives one client one spelling.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

std::vector<std::filesystem::path> ServerConfig::PrivatePaths() const {
    // The paths are listed one by one because each may be set to a place outside dataDir. Unset
    // ones, such as tlsKey without TLS, appear as empty paths.
    std::vector<std::filesystem::path> paths{dataDir, OutboxDir(), SessionKeyFile(), tlsKey,
                                             configFile};
    // rfind with position 0 tests for a prefix, and 7 is the length of "sqlite:". A PostgreSQL URL
    // names no local file, so it adds nothing.
    if (const std::string url = DatabaseUrl(); url.rfind("sqlite:", 0) == 0) {
        const std::string file = url.substr(7);
        // SQLite keeps its write-ahead log, shared-memory index and rollback journal beside the
        // database: "sqlite:/srv/a.db" also yields "/srv/a.db-wal". The log and the journal can
        // hold row data, so they are as private as the main file.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            paths.emplace_back(file + suffix);
    }
    return paths;
}

std::filesystem::path ServerConfig::DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the path would become relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "toffola-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "toffola-server";
    return "toffola-server-data";
}

ConfigParseResult ServerConfig::Parse(int argc, const char* const* argv) {
    ServerConfig c;
    CLI::App app{"toffola-server: the Toffola account backend"};
    app.name("toffola-server");
    // Subcommands ("admin create-staff ...") and their options are left for their runner.
    app.footer(
        "Staff accounts: toffola-server [OPTIONS] admin create-staff NAME --role Admin|Moderator "
        "--password-file FILE");
    // Unknown words, mistyped flags included, are collected in remaining() instead of raising an
    // error. The check of the first word at the end of Parse rejects them unless a subcommand
    // leads.
    app.allow_extras();
    // ...but a setting the config file misspells is an error, not silently ignored.
    app.allow_config_extras(CLI::config_extras_mode::error);
    app.set_config("--config", "", "Read settings from FILE (name = value lines; flags win)");

    std::string dataDir, outbox, sessionKeyFile, tlsCert, tlsKey, webRoot, webSettings;
    app.add_option("--port", c.port, "TCP port (0: a free one)")->capture_default_str();
    app.add_option("--bind", c.bind, "Address to listen on")->capture_default_str();
    app.add_option("--db", c.db,
                   "sqlite:PATH or postgresql://... (default: SQLite in the data directory)");
    app.add_option("--data-dir", dataDir, "Data directory");
    app.add_option("--secret-key", c.secretKey,
                   "Shared secret of the request signature (better in the --config file: a command "
                   "line is visible to other users)");
    app.add_option("--game-version", c.gameVersion, "Game version reported at start-up")
        ->capture_default_str();
    app.add_option("--session-key-file", sessionKeyFile,
                   "File of the key that signs sessions; processes on one database share it "
                   "(default: DATA/session.key)");
    app.add_option("--outbox", outbox,
                   "Mail folder when no SMTP relay is set (default: DATA/outbox)");
    app.add_option("--smtp", c.smtp, "SMTP relay URL");
    app.add_option("--mail-from", c.mailFrom, "Sender address of mails")->capture_default_str();
    app.add_option("--public-url", c.publicUrl,
                   "Base URL of links in mails (default: http://BIND:PORT/)");
    // The match is case-sensitive: "full" is refused.
    app.add_option("--sqlite-sync", c.sqliteSync, "SQLite synchronous mode")
        ->check(CLI::IsMember({"NORMAL", "FULL"}))
        ->capture_default_str();
    app.add_option("--threads", c.threads, "Worker threads")
        ->check(CLI::Range(1u, 256u))
        ->capture_default_str();
    app.add_option("--hash-threads", c.hashThreads, "Password hash threads")
        ->check(CLI::Range(1u, 256u))
        ->capture_default_str();
    app.add_option("--hash-queue", c.hashQueue, "Password hashes waiting at most")
        ->check(CLI::Range(1u, 100'000u))
        ->capture_default_str();
    app.add_option("--hash-queue-per-address", c.hashQueuePerAddress,
                   "Password hashes of one client address at most")
        ->check(CLI::Range(1u, 100'000u))
        ->capture_default_str();
    app.add_option("--max-body-bytes", c.maxBodyBytes, "Largest request body")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 30))
        ->capture_default_str();
    app.add_option("--max-header-bytes", c.maxHeaderBytes, "Largest request header block")
        ->check(CLI::Range(std::size_t{256}, std::size_t{1} << 20))
        ->capture_default_str();
    // The upper bound is one hour in milliseconds; that of the idle timeout below is one day.
    app.add_option("--request-timeout-ms", c.requestTimeoutMs, "Deadline of one request")
        ->check(CLI::Range(1u, 3'600'000u))
        ->capture_default_str();
    app.add_option("--idle-timeout-ms", c.idleTimeoutMs,
                   "Idle keep-alive connections are closed after this")
        ->check(CLI::Range(1u, 86'400'000u))
        ->capture_default_str();
    app.add_option("--max-connections", c.maxConnections, "Open connections at most")
        ->check(CLI::Range(1u, 1'000'000u))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", c.maxConnectionsPerAddress,
                   "Open connections from one client address at most")
        ->check(CLI::Range(1u, 1'000'000u))
        ->capture_default_str();
    app.add_option("--rate-limit", c.rateLimit, "Requests a second per client address (0: off)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--rate-burst", c.rateBurst, "Burst of the per-address limit")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--trusted-proxy", c.trustedProxies,
                   "A front's address whose X-Real-IP header names the client (repeatable)")
        ->transform(CLI::Validator(
            [](std::string& text) {
                const auto address = CanonicalAddress(text);
                if (!address) return "not an IP address: " + text;
                text = *address;
                return std::string();
            },
            "ADDRESS"));
    app.add_option("--web-root", webRoot,
                   "Serve this folder's files (the web client) at every path that is not a "
                   "script's");
    app.add_option("--web-settings", webSettings,
                   "Answer /toffola-settings.json with this file, never cached (the page's "
                   "settings: the shared secret of a local set-up); needs --web-root");
    app.add_option("--tls-cert", tlsCert, "PEM certificate chain: serve HTTPS");
    app.add_option("--tls-key", tlsKey, "PEM private key of --tls-cert");

    ConfigParseResult result;
    try {
        // Help arrives as an exception too. CallForHelp derives from ParseError, so it has to be
        // caught first, or --help would end with exit code 2. Its path leaves exitCode at 0 and
        // config unset, which tells the caller to print the message and stop.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = std::string("toffola-server: ") + e.what();
        return result;
    }

    // The environment is consulted only when neither a flag nor the config file named a directory.
    c.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    c.outbox = outbox;
    c.sessionKeyFile = sessionKeyFile;
    c.tlsCert = tlsCert;
    c.tlsKey = tlsKey;
    c.webRoot = webRoot;
    c.webSettings = webSettings;
    // The count is zero when no --config was given, and configFile then stays empty.
    if (const auto* option = app.get_config_ptr(); option && option->count() > 0)
        c.configFile = option->as<std::string>();
    c.command = app.remaining();

    // Returns a copy of `result` whose config is still unset, so a failed check cannot hand on a
    // half-checked configuration.
    auto fail = [&](const std::string& why) {
        result.exitCode = 2;
        result.message = "toffola-server: " + why;
        return result;
    };
    // The two sides differ exactly when one file is given without the other; both or neither pass.
    if (c.tlsCert.empty() != c.tlsKey.empty()) return fail("--tls-cert and --tls-key go together");
    if (!c.webSettings.empty() && c.webRoot.empty()) return fail("--web-settings needs --web-root");
    if (!c.db.empty() && c.db.rfind("sqlite:", 0) != 0 && c.db.rfind("postgresql://", 0) != 0 &&
        c.db.rfind("postgres://", 0) != 0)
        return fail("--db must be sqlite:PATH or postgresql://...");
    // secretKey starts out with a default, so this can fail only when a setting blanks it.
    if (c.secretKey.empty()) return fail("--secret-key must not be empty");
    // Just the first word is checked; those after "admin" belong to the subcommand and are passed
    // on in order.
    if (!c.command.empty() && c.command.front() != "admin") {
        std::ostringstream why;
        why << "unexpected argument '" << c.command.front() << "' (see --help)";
        return fail(why.str());
    }
    // Filled in last, because a set config is the caller's sign to go on.
    result.config = std::move(c);
    return result;
}

}  // namespace Toffola::Server
