/*
 * Starts the toffola program as a child process and turns its output into values a test can check.
 * Play writes the script to a file and calls RunToffola, which gathers the output lines, the exit
 * status and the standard error. Play then keeps the lines that are JSON, and SimRun's queries
 * pick events from them by `event`, `path` and `text`. The script and error files are removed
 * before the result is returned, while the data folder stays for the next run.
 */
#include "tests/e2e/support/SimPlayer.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "tests/server/support/ChildProcess.h"

namespace Toffola::Testing {

namespace {
// Real milliseconds for a single wait on the child, for a line or for its exit, not for the run as
// a whole.
constexpr int kBoundMs = 60000;
}  // namespace

std::string SignInScript(const std::string& name, const std::string& password, bool remember,
                         bool wait) {
    // The parts end in a line break, so callers can append commands directly. Name and password go
    // in as they are, so neither may contain a line break.
    return "type SignIn/UserName " + name + "\ntype SignIn/Password " + password + "\n" +
           (remember ? "click SignIn/Remember\n" : "") + "click SignIn/SignInButton\n" +
           (wait ? "wait-for Welcome\n" : "");
}

std::vector<std::string> SimRun::Texts(const std::string& path) const {
    std::vector<std::string> texts;
    for (const auto& line : lines)
        if (line.value("event", "") == "text" && line.value("path", "") == path)
            texts.push_back(line.value("text", ""));
    return texts;
}

std::string SimRun::Text(const std::string& path) const {
    const auto texts = Texts(path);
    return texts.empty() ? "<none>" : texts.back();
}

std::vector<nlohmann::json> SimRun::Scenes() const {
    std::vector<nlohmann::json> scenes;
    for (const auto& line : lines)
        if (line.value("event", "") == "scene") scenes.push_back(line);
    return scenes;
}

bool SimRun::Logged(const std::string& part) const {
    for (const auto& line : lines)
        if (line.value("event", "") == "log" &&
            line.value("text", "").find(part) != std::string::npos)
            return true;
    return false;
}

std::string SimRun::Dump() const {
    std::string text = "status " + std::to_string(status) + "\n" + err;
    for (const auto& line : lines)
        text += line.dump() + "\n";
    return text;
}

bool ProgramRun::Printed(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&part](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

std::string ProgramRun::Dump() const {
    std::string text = "status " + std::to_string(status) + "\n" + err;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

ProgramRun RunToffola(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      int boundMs) {
    std::random_device seed;
    // The random number lets several runs use one scratch folder without overwriting each other's
    // files.
    const auto errFile = scratch / ("stderr-" + std::to_string(seed()) + ".txt");
    std::vector<std::string> argv{TOFFOLA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramRun run;
    {
        // The inner scope destroys the child before its error file is read and removed.
        Server::Testing::ChildProcess child(argv, errFile.string());
        // The output is drained before the exit is awaited, so a child that prints a lot is not
        // held up by an absent reader.
        while (auto line = child.ReadLine(boundMs))
            run.lines.push_back(*line);
        // Without an exit inside the bound the status is -1, which fails a test's check for 0.
        run.status = child.WaitExit(boundMs).value_or(-1);
    }
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return run;
}

SimRun SimPlayer::Play(const std::string& script, double maxSeconds) const {
    // Creates the parent too, where the script goes; a folder from an earlier run is left as it
    // is.
    std::filesystem::create_directories(dataDir_);
    std::random_device seed;
    const auto scriptFile = dataDir_.parent_path() / ("script-" + std::to_string(seed()) + ".txt");
    std::ofstream(scriptFile) << script;
    const ProgramRun program =
        RunToffola({"sim", "--scene", "main", "--server", url_, "--data-dir", dataDir_.string(),
                    "--script", scriptFile.string(), "--max-seconds", std::to_string(maxSeconds)},
                   dataDir_.parent_path(), kBoundMs);
    SimRun run;
    for (const auto& line : program.lines) {
        // With exceptions switched off, a line that is not JSON comes back as discarded and is
        // skipped instead of ending the test.
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) run.lines.push_back(std::move(parsed));
    }
    run.status = program.status;
    run.err = program.err;
    std::filesystem::remove(scriptFile);
    return run;
}

}  // namespace Toffola::Testing
