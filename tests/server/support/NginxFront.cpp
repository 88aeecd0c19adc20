/*
 * Fills in the nginx configuration template, starts nginx on it as a child process and waits until
 * its port accepts connections. The constructor does all of this in order and sets port_ only at
 * the end, so a port of zero means failure and why_ holds the reason. The destructor asks nginx to
 * quit.
 */
#include "tests/server/support/NginxFront.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace Toffola::Server::Testing {

namespace {

// Binding to port 0 makes the system assign a free port, which getsockname then reads back. The
// socket is closed before returning so that nginx can bind the port itself. Returns 0 if either
// call fails.
std::uint16_t FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Each search starts again from the beginning, so `by` must not contain `word`, or the loop would
// never end.
void Replace(std::string& text, const std::string& word, const std::string& by) {
    for (std::size_t at; (at = text.find(word)) != std::string::npos;)
        text.replace(at, word.size(), by);
}

}  // namespace

std::optional<std::string> NginxFront::Program() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
        if (::access(path, X_OK) == 0) return path;
    return std::nullopt;
}

NginxFront::NginxFront(const std::filesystem::path& folder,
                       const std::vector<std::uint16_t>& servers, unsigned workers)
    : folder_(folder) {
    const auto program = Program();
    if (!program) {
        why_ = "nginx is not installed";
        return;
    }
    std::filesystem::create_directories(folder_);
    std::ifstream in(std::filesystem::path(TOFFOLA_DEPLOY_DIR) / "nginx.conf.in");
    std::stringstream text;
    text << in.rdbuf();
    std::string conf = text.str();
    std::string lines;
    for (const auto port : servers)
        lines += "    server 127.0.0.1:" + std::to_string(port) + ";\n";
    const std::uint16_t port = FreeLoopbackPort();
    Replace(conf, "@PREFIX@", folder_.string());
    Replace(conf, "@WORKERS@", std::to_string(workers));
    Replace(conf, "@LISTEN@", "127.0.0.1:" + std::to_string(port));
    Replace(conf, "@SERVERS@", lines);
    // With "daemon off" nginx stays in the foreground, so the pid held by child_ is the running
    // master and signals and exit waits reach it.
    std::ofstream(folder_ / "nginx.conf") << "daemon off;\n" << conf;
    child_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{*program, "-p", folder_.string(), "-e",
                                 (folder_ / "error.log").string(), "-c",
                                 (folder_ / "nginx.conf").string()},
        (folder_ / "stderr.log").string());
    // Until it accepts, it exits, or a bound of attempts (each a refused connect or a wait
    // for the exit of up to 10 ms).
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (Accepts(port)) {
            port_ = port;
            return;
        }
        // Doubles as the pause between attempts: it gives a value only when nginx has exited, and
        // further connects would then be pointless.
        if (child_->WaitExit(10)) break;
    }
    // The last line of the error log becomes the reason, since it is the closest to the point
    // where startup ended.
    std::ifstream log(folder_ / "error.log");
    std::string last, line;
    while (std::getline(log, line))
        last = line;
    why_ = "nginx did not start: " + (last.empty() ? "no message" : last);
}

NginxFront::~NginxFront() {
    // SIGQUIT makes nginx finish its open requests before exiting. If ten seconds are not enough,
    // the destructor of child_ goes on with SIGTERM and then SIGKILL.
    if (child_) child_->Stop(SIGQUIT, 10'000);
}

std::string NginxFront::Url(const std::string& script) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + script;
}

}  // namespace Toffola::Server::Testing
