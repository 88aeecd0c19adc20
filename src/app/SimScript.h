#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Toffola::App {

// A simulator script: one command a line, `#` starts a comment. Parsing checks every line
// (command name, argument count and kinds, as the command table gives them) before anything
// runs, so a bad script runs nothing.
class SimScript {
  public:
    struct Command {
        int line = 0;      // 1-based line in the script
        std::string name;  // "swap", "touch", ...
        std::vector<std::string> args;
        std::vector<int> numbers;  // the integer arguments (squares, colours, values)
        double seconds = 0.0;      // `wait`
    };

    std::string fileName;
    std::vector<Command> commands;

    // The script read from `in`; none with `error` set to "FILE:LINE: reason" at the first bad
    // line.
    static std::optional<SimScript> Parse(std::istream& in, const std::string& fileName,
                                          std::string& error);
    // Why `command` does not fit a field of `cols` x `rows` squares with `colours` colours
    // (a square outside it, a colour beyond it), or empty when it fits.
    static std::string Misfit(const Command& command, int cols, int rows, int colours);
    // "FILE:LINE: reason" for the first command that does not fit, or empty.
    std::string FirstMisfit(int cols, int rows, int colours) const;
    // "FILE:LINE: reason" for a command found bad while running.
    std::string Where(const Command& command, const std::string& reason) const;
};

}  // namespace Toffola::App
