#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/SimScript.h"

namespace Toffola::App {

class SimGame;

// The simulator's script commands, one row each: the name, the arguments, what else is checked
// before anything runs, what it does, and its line of help. The script reader (SimScript), the
// runner (SimGame) and `toffola sim --help` all read this table, so a new command is one row.
class SimCommandTable {
  public:
    enum class Kind {
        Integer,  // a whole number (squares, counts, values), into Command::numbers in order
        Colour,   // a whole number 0 or more, into Command::numbers
        Seconds,  // a number of seconds 0 or more, into Command::seconds
        Word,     // any word
        Rest,     // the rest of the line, spaces kept (last)
        Keyword,  // the word `name` itself, optional (last)
    };
    struct Argument {
        const char* name;  // as the help shows it: "C1", "TYPE", ...
        Kind kind;
    };
    // Why a command whose arguments parsed is still bad, or empty.
    using Check = std::string (*)(const SimScript::Command& command);
    // Runs the command; the simulator's exit status (0 to go on).
    using Action = int (*)(SimGame& game, const SimScript& script,
                           const SimScript::Command& command);
    struct Row {
        const char* name;
        std::vector<Argument> arguments;
        int squares = 0;  // the numbers start with this many (C, R) that must lie in the field
        Check check = nullptr;
        Action action = nullptr;
        const char* help = "";
    };

    // In the order the help lists them.
    static const std::vector<Row>& Rows();
    // None for a name that is no command.
    static const Row* Find(std::string_view name);
    // "swap C1 R1 C2 R2 [nowait]".
    static std::string Usage(const Row& row);
    // Every command's usage and help, one a line, for `toffola sim --help`.
    static std::string Help();
};

}  // namespace Toffola::App
