// toffola-server: serves the account backend until SIGINT or SIGTERM, or runs an admin command.

#include "server/http/HttpServer.h"
#include "server/http/ServerConfig.h"

#ifdef TOFFOLA_HAVE_SERVER_APP
#include "server/scripts/MakeApplication.h"
#endif

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using namespace Toffola::Server;

#ifndef TOFFOLA_HAVE_SERVER_APP
// Stands in while the application library is not part of the build: the front still runs.
class UnavailableApplication : public IApplication {
  public:
    HttpReply Handle(const HttpRequest&) override {
        return {503, "text/plain", "Service Unavailable"};
    }
};

std::unique_ptr<IApplication> MakeApplication(const ServerConfig&) {
    return std::make_unique<UnavailableApplication>();
}
#endif

// Lets the server bind before the application is made, so that the application sees the real
// port (links in mails) when a free one was asked for. Set before the server starts serving.
class LateApplication : public IApplication {
  public:
    HttpReply Handle(const HttpRequest& request) override { return inner->Handle(request); }
    void HandleAsync(const HttpRequest& request, Done done) override {
        inner->HandleAsync(request, std::move(done));
    }
    void Drain() override {
        if (inner) inner->Drain();
    }
    std::unique_ptr<IApplication> inner;
};

int RunAdmin(const ServerConfig& config) {
#ifdef TOFFOLA_HAVE_SERVER_APP
    // The runner gets the words after "admin": argv[0] = "create-staff", argv[1] = NAME, ...
    std::vector<std::string> words(config.command.begin() + 1, config.command.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return RunAdminCommand(config, static_cast<int>(words.size()), argv.data());
#else
    (void)config;
    std::cerr << "toffola-server: admin commands are not available in this build" << std::endl;
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ServerConfig::Parse(argc, argv);
    if (!parsed.config) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::endl;
        return parsed.exitCode;
    }
    ServerConfig& config = *parsed.config;
    try {
        // Everything the server makes (database, key file, mails, logs) is its owner's only.
        ::umask(077);
        // A write past the process's file-size limit fails with EFBIG like one on a full disk and
        // gets the error reply; by default the signal would kill the server instead.
        std::signal(SIGXFSZ, SIG_IGN);
        if (std::filesystem::create_directories(config.dataDir))
            std::filesystem::permissions(config.dataDir, std::filesystem::perms::owner_all);
        if (!config.command.empty()) return RunAdmin(config);
        LateApplication app;
        HttpServer server(config, app);
        server.Listen();
        config.port = server.Port();  // the real one when 0 asked for a free one
        app.inner = MakeApplication(config);
        server.Start();
        server.StopOnSignals();
        std::cout << server.ListeningLine() << std::endl;  // flushed: tests and scripts wait for it
        server.Wait();
    } catch (const std::exception& e) {
        std::cerr << "toffola-server: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
