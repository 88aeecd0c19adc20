/*
 * Feeds command lines and small config files to the settings parser and checks the outcome. A
 * usable command line yields a config; otherwise the config is absent and the exit code tells a
 * help request (0) from a mistake (2), with the text in the message. The cases move from defaults,
 * through file settings overridden by flags, to the admin command and rejected input.
 */
#include "server/http/ServerConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace Toffola::Server {
namespace {

ConfigParseResult ParseWords(std::vector<std::string> words) {
    // The program name takes the argv[0] slot. It has to go in before the pointers are collected,
    // since inserting can move the strings and leave earlier c_str() pointers dangling.
    words.insert(words.begin(), "toffola-server");
    std::vector<const char*> argv;
    for (const auto& word : words)
        argv.push_back(word.c_str());
    return ServerConfig::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(ServerConfigTest, DefaultsServeSqliteInTheDataDirectory) {
    auto parsed = ParseWords({"--data-dir", "/srv/toffola"});
    ASSERT_TRUE(parsed.config) << parsed.message;
    const ServerConfig& c = *parsed.config;
    EXPECT_EQ(c.port, 8080);
    EXPECT_EQ(c.bind, "127.0.0.1");
    EXPECT_EQ(c.threads, 4u);
    EXPECT_EQ(c.secretKey, ServerConfig::kDefaultSecretKey);
    // With no --db given, the database URL is derived from the data directory, as is the outbox
    // path below; the public URL comes from the bind address and port.
    EXPECT_EQ(c.DatabaseUrl(), "sqlite:/srv/toffola/toffola.sqlite");
    EXPECT_EQ(c.OutboxDir(), "/srv/toffola/outbox");
    EXPECT_EQ(c.PublicUrl(), "http://127.0.0.1:8080/");
    EXPECT_TRUE(c.command.empty());
}

TEST(ServerConfigTest, ConfigFileIsReadAndFlagsOverrideIt) {
    const std::string path = ::testing::TempDir() + "toffola-front-config.ini";
    {
        // The inner scope closes the stream, so the settings are flushed to disk before Parse
        // opens the file.
        std::ofstream file(path);
        file << "# deployment settings\n"
                "port = 9000\n"
                "bind = 0.0.0.0\n"
                "secret-key = \"s3cret value\"\n"
                "db = postgresql://toffola@localhost/toffola\n"
                "rate-limit = 0\n"
                "idle-timeout-ms = 250\n"
                "trusted-proxy = [127.0.0.1, \"::FFFF:10.0.0.2\"]\n";
    }
    auto parsed = ParseWords({"--config", path, "--port", "9100"});
    ASSERT_TRUE(parsed.config) << parsed.message;
    // The flag wins over the file's 9000, while settings without a flag keep the file's values.
    EXPECT_EQ(parsed.config->port, 9100);
    EXPECT_EQ(parsed.config->bind, "0.0.0.0");
    EXPECT_EQ(parsed.config->secretKey, "s3cret value");
    EXPECT_EQ(parsed.config->DatabaseUrl(), "postgresql://toffola@localhost/toffola");
    EXPECT_EQ(parsed.config->rateLimit, 0);
    EXPECT_EQ(parsed.config->idleTimeoutMs, 250u);
    EXPECT_EQ(parsed.config->trustedProxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.2"}));
}

TEST(ServerConfigTest, MisspeltSettingInTheConfigFileIsAnError) {
    const std::string path = ::testing::TempDir() + "toffola-front-typo.ini";
    std::ofstream(path) << "prot = 9000\n";
    auto parsed = ParseWords({"--config", path});
    EXPECT_FALSE(parsed.config);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.message.find("prot"), std::string::npos) << parsed.message;
}

// Flags before the word "admin" configure the server; from that word on everything goes into the
// command untouched, including words such as --role that look like flags.
TEST(ServerConfigTest, AdminCommandKeepsItsWordsInOrder) {
    auto parsed = ParseWords({"--db", "sqlite:/tmp/x.sqlite", "admin", "create-staff", "boss",
                              "--role", "Admin", "--password-file", "/run/pw"});
    ASSERT_TRUE(parsed.config) << parsed.message;
    EXPECT_EQ(parsed.config->db, "sqlite:/tmp/x.sqlite");
    EXPECT_EQ(parsed.config->command,
              (std::vector<std::string>{"admin", "create-staff", "boss", "--role", "Admin",
                                        "--password-file", "/run/pw"}));
}

TEST(ServerConfigTest, BadFlagsExitWithStatus2AndAMessage) {
    // Among these are a port above 65535, a thread count of zero, a stray word that is not a known
    // command, and a host name where the proxy list takes only IP addresses.
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "http"},
        {"--port", "70000"},
        {"--threads", "0"},
        {"--max-body-bytes", "-1"},
        {"--rate-limit", "fast"},
        {"--sqlite-sync", "OFF"},
        {"--db", "mysql://x"},
        {"--tls-cert", "/etc/cert.pem"},
        {"--web-settings", "/tmp/settings.json"},
        {"--secret-key", ""},
        {"--config", "/nonexistent/toffola.ini"},
        {"serve"},
        {"--prot", "80"},
        {"--trusted-proxy", "nginx.local"},
    };
    for (const auto& words : cases) {
        auto parsed = ParseWords(words);
        EXPECT_FALSE(parsed.config) << words.front();
        EXPECT_EQ(parsed.exitCode, 2) << words.front();
        EXPECT_NE(parsed.message.find("toffola-server: "), std::string::npos) << parsed.message;
    }
}

TEST(ServerConfigTest, HelpListsTheSettings) {
    auto parsed = ParseWords({"--help"});
    EXPECT_FALSE(parsed.config);
    // Help also leaves the config empty, so a caller has to go by the exit code to tell it from an
    // error.
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_NE(parsed.message.find("--secret-key"), std::string::npos);
}

}  // namespace
}  // namespace Toffola::Server
