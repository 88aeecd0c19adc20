/*
 * Runs the server binary as a child process and talks to it over HTTP with libcurl. The
 * constructor reads the program's output until it announces its port, and Url builds addresses
 * from that port for the sign-up, sign-in and save requests. Those go through Post, which encodes
 * the fields, and Transfer, which performs the exchange. Run is separate: it starts the binary for
 * a single command and collects its output and exit status.
 */
#include "tests/server/support/ServerProcess.h"

#include <curl/curl.h>
#include <signal.h>

#include <regex>

#include "protocol/ReplyText.h"
#include "protocol/RequestSignature.h"
#include "server/http/ServerConfig.h"

namespace Toffola::Server::Testing {

namespace {

constexpr int kBoundMs = 15000;

std::vector<std::string> Command(std::vector<std::string> args) {
    args.insert(args.begin(), TOFFOLA_SERVER_BINARY);
    return args;
}

// The port option goes in front of the given arguments, and Command then puts the binary before
// both: {"x"} with port 8080 becomes binary, "--port", "8080", "x".
std::vector<std::string> OnPort(std::vector<std::string> args, std::uint16_t port) {
    args.insert(args.begin(), {"--port", std::to_string(port)});
    return Command(std::move(args));
}

std::string Sig(const std::string& subject) {
    return Protocol::RequestSignature::Sign(subject, ServerConfig::kDefaultSecretKey);
}

// libcurl may call this several times for one reply, so the data is appended. It must return the
// full byte count, since any other number makes libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A null body makes a GET, any other a POST. libcurl does not copy the POSTFIELDS data, so the
// body must live until the transfer ends. The HTTP status is not looked at: an error page comes
// back as ordinary reply text, and "<curl error>" stands for a failed transfer.
std::string Transfer(const std::string& url, const std::string* body) {
    CURL* curl = curl_easy_init();
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kBoundMs));
    // Keeps libcurl from using signals for its timeouts, which matters when several threads send
    // requests.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (body) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK ? reply : "<curl error>";
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args, std::filesystem::path errorLog,
                             std::uint16_t port)
    : child_(OnPort(args, port), errorLog.string()) {
    const std::regex listening("listening on [0-9.]+:([0-9]+)");
    while (auto line = child_.ReadLine(kBoundMs)) {
        std::smatch match;
        if (std::regex_search(*line, match, listening)) {
            port_ = static_cast<std::uint16_t>(std::stoi(match[1].str()));
            break;
        }
    }
}

// Gives the server up to kBoundMs to shut down, longer than the five seconds in the destructor of
// child_, which runs next and ends a process that is still there.
ServerProcess::~ServerProcess() {
    child_.Stop(SIGTERM, kBoundMs);
}

std::optional<int> ServerProcess::Stop(int signal) {
    return child_.Stop(signal, kBoundMs);
}

std::string ServerProcess::Url(const std::string& script) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + script;
}

// Reads the output to its end before waiting, since a program blocked on a full pipe could not
// exit. Returns -1 when no exit status was obtained in time.
int ServerProcess::Run(const std::vector<std::string>& args, std::string* output) {
    ChildProcess child(Command(args));
    std::string text;
    while (auto line = child.ReadLine(kBoundMs))
        text += *line + "\n";
    if (output) *output = text;
    // Signal 0 only probes: this waits for the program's own exit.
    return child.Stop(0, kBoundMs).value_or(-1);
}

std::string ServerProcess::Post(const std::string& url,
                                const std::map<std::string, std::string>& fields) {
    std::string body;
    CURL* curl = curl_easy_init();
    for (const auto& [name, value] : fields) {
        // Escaping keeps characters such as & and = inside a value from splitting the form. Names
        // are inserted as they are, so they must need no escaping.
        char* escaped = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
        if (!body.empty()) body += "&";
        body += name + "=" + escaped;
        curl_free(escaped);
    }
    curl_easy_cleanup(curl);
    return Transfer(url, &body);
}

std::string ServerProcess::Get(const std::string& url) {
    return Transfer(url, nullptr);
}

// The hash signs name and password joined without a separator: "ann" and "pw1" sign "annpw1".
// Changing either field afterwards requires a new hash.
std::map<std::string, std::string> ServerProcess::SignUpFields(const std::string& name,
                                                               const std::string& password) {
    return {{"name", name},         {"nick", name + " nick"},
            {"password", password}, {"kills", "0"},
            {"deaths", "1"},        {"score", "0"},
            {"coins", "0"},         {"email", "none"},
            {"multiemail", "0"},    {"emailVerification", "1"},
            {"uIP", "127.0.0.1"},   {"hash", Sig(name + password)}};
}

std::string ServerProcess::SignUp(const std::string& name, const std::string& password) const {
    return Post(Url("kt_Register.php"), SignUpFields(name, password));
}

std::optional<Protocol::UserRecordLine> ServerProcess::SignIn(const std::string& name,
                                                              const std::string& password) const {
    return Protocol::UserRecordLine::Parse(Protocol::ReplyText::SplitFields(
        Post(Url("kt_Login.php"), {{"name", name}, {"password", password}})));
}

// Here the hash covers the login name alone, and the session comes from the record that SignIn
// returned, so a sign-in has to come first.
std::string ServerProcess::SaveKills(const Protocol::UserRecordLine& who, long long kills,
                                     long long deaths) const {
    return Post(Url("kt_DataBase.php"), {{"kills", std::to_string(kills)},
                                         {"deaths", std::to_string(deaths)},
                                         {"score", "2"},
                                         {"Life", "5"},
                                         {"CheckMessage", "0"},
                                         {"name", who.loginName},
                                         {"typ", "1"},
                                         {"hash", Sig(who.loginName)},
                                         {"session", who.session}});
}

}  // namespace Toffola::Server::Testing
