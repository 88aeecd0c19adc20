#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Toffola::Testing {

// What one `toffola sim --scene main --server URL` run printed.
struct SimRun {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string err;

    // The text of the last `text` command on `path`; "<none>" when there was none.
    std::string Text(const std::string& path) const;
    // The texts of every `text` command on `path`, in order.
    std::vector<std::string> Texts(const std::string& path) const;
    // The `scene` events, in order.
    std::vector<nlohmann::json> Scenes() const;
    bool Logged(const std::string& part) const;
    std::string Dump() const;
};

// What one run of the toffola program printed: its exit status, the lines of its standard
// output and its standard error.
struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;

    bool Printed(const std::string& part) const;
    std::string Dump() const;
};

// Runs the toffola program with `args` (its scratch files in `scratch`) to its end, each wait
// bounded by `boundMs`.
ProgramRun RunToffola(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      int boundMs = 60000);

// The script lines of a sign-in on the sign-in screen (with the remember toggle switched on
// when asked), ending when the welcome panel shows unless `wait` is off.
std::string SignInScript(const std::string& name, const std::string& password,
                         bool remember = false, bool wait = true);

// A player at the game: runs the simulator on a script against the backend at `url`, with a
// data folder that stays the same across runs (the device's saved data).
class SimPlayer {
  public:
    SimPlayer(std::string url, std::filesystem::path dataDir)
        : url_(std::move(url)), dataDir_(std::move(dataDir)) {}

    SimRun Play(const std::string& script, double maxSeconds = 60) const;
    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    std::string url_;
    std::filesystem::path dataDir_;
};

}  // namespace Toffola::Testing
