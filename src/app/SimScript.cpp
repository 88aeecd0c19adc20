/*
 * Turns script text into commands checked against the command table, so a script with a bad line
 * yields no commands at all. Each line loses its comment, is split into words, and goes through
 * Check, which also fills the command's numbers and seconds. Limits that depend on the level are
 * tested separately by FirstMisfit, once the field's size and colour count are known. Both stages
 * report the first problem only, prefixed with file name and line number.
 */
#include "app/SimScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/SimCommandTable.h"

namespace Toffola::App {

namespace {

// The whole text must be one number in range of int: "12x", "+5" and an empty text all fail.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// std::stod throws on text that is no number or is out of range, hence the catch. "nan" and "inf"
// do parse, but the range test turns them down.
bool ParseSeconds(const std::string& text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && value >= 0.0 && value < 1e9;
    } catch (const std::exception&) {
        return false;
    }
}

// Splits a line into words; the text of `type` keeps the rest of the line after its path.
std::vector<std::string> Words(const std::string& line, std::size_t keepRestAfter) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    // With keepRestAfter at npos this takes every word. With 2, "type A/B one  two" stops after
    // the path, and the remainder "one  two" becomes a single word with its inner spaces intact.
    while (words.size() < keepRestAfter && in >> word)
        words.push_back(word);
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (!rest.empty()) {
        if (words.size() < keepRestAfter) {
            std::istringstream more(rest);
            while (more >> word)
                words.push_back(word);
        } else {
            words.push_back(rest);
        }
    }
    return words;
}

// Why `command` is bad, or empty when it is sound: its row of the command table says which
// arguments it takes and what else to check.
std::string Check(SimScript::Command& command) {
    using Kind = SimCommandTable::Kind;
    const auto* row = SimCommandTable::Find(command.name);
    if (!row) return "unknown command \"" + command.name + "\"";
    const auto& arguments = row->arguments;
    // Only keywords may be left out. Arguments are matched to the row by position, so a keyword
    // has to come last in its row: five arguments, one of them a keyword, accept 4 or 5 words.
    const auto optional = static_cast<std::size_t>(std::count_if(
        arguments.begin(), arguments.end(), [](const auto& a) { return a.kind == Kind::Keyword; }));
    const std::size_t most = arguments.size(), least = most - optional;
    if (command.args.size() < least || command.args.size() > most)
        return command.name + " takes " + std::to_string(least) +
               (optional ? " or " + std::to_string(most) : std::string{}) + " argument(s)";
    // Numbers are appended in argument order, and Misfit later finds squares and colours by that
    // order.
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        const std::string& arg = command.args[i];
        int value = 0;
        switch (arguments[i].kind) {
            case Kind::Integer:
                if (!ParseInt(arg, value)) return "\"" + arg + "\" is not an integer";
                command.numbers.push_back(value);
                break;
            case Kind::Colour:
                if (!ParseInt(arg, value) || value < 0) return "\"" + arg + "\" is not a colour";
                command.numbers.push_back(value);
                break;
            case Kind::Seconds:
                if (!ParseSeconds(arg, command.seconds))
                    return "\"" + arg + "\" is not a number of seconds";
                break;
            case Kind::Keyword:
                if (arg != arguments[i].name)
                    return "\"" + arg + "\" where only " + arguments[i].name + " may follow";
                break;
            case Kind::Word:
            case Kind::Rest:
                break;
        }
    }
    // The row's own check runs last, when the numbers and seconds it may read are filled in.
    return row->check ? row->check(command) : std::string{};
}

// How many words of the line are split off before the rest is kept whole: the name and the
// arguments before a Rest argument (`type PATH TEXT` keeps the spaces of its text).
std::size_t WordsBeforeRest(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    const auto* row = SimCommandTable::Find(name);
    if (!row) return std::string::npos;
    // The added one counts the command name: a Rest argument at index 1 gives 2, the name and one
    // argument.
    for (std::size_t i = 0; i < row->arguments.size(); ++i)
        if (row->arguments[i].kind == SimCommandTable::Kind::Rest) return i + 1;
    return std::string::npos;
}

}  // namespace

std::optional<SimScript> SimScript::Parse(std::istream& in, const std::string& fileName,
                                          std::string& error) {
    SimScript script;
    script.fileName = fileName;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A hash cuts the line wherever it stands, even inside the text of a Rest argument.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // Splitting into words would drop the carriage return of a CRLF line, but a Rest text
        // would keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto words = Words(line, WordsBeforeRest(line));
        if (words.empty()) continue;
        Command command;
        command.line = number;
        command.name = words.front();
        command.args.assign(words.begin() + 1, words.end());
        if (auto why = Check(command); !why.empty()) {
            error = script.Where(command, why);
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

std::string SimScript::Misfit(const Command& command, int cols, int rows, int colours) {
    const auto* row = SimCommandTable::Find(command.name);
    if (!row) return {};
    const auto& n = command.numbers;
    // Squares are the leading pairs of numbers: square 0 reads numbers 0 and 1, square 1 reads 2
    // and 3. A row's square count must not exceed the pairs its arguments supply, as the index is
    // not checked here.
    for (int i = 0; i < row->squares; ++i) {
        const int col = n[static_cast<std::size_t>(2 * i)];
        const int r = n[static_cast<std::size_t>(2 * i + 1)];
        if (col < 0 || r < 0 || col >= cols || r >= rows)
            return "square (" + std::to_string(col) + ", " + std::to_string(r) +
                   ") is outside the field";
    }
    // The numbers come in the order of the arguments that give them.
    std::size_t number = 0;
    // The index moves only for the kinds that Check stores as numbers, so the two must change
    // together. For integer, integer, word, colour, the colour is number 2 although it is argument
    // 3.
    for (const auto& a : row->arguments) {
        if (a.kind == SimCommandTable::Kind::Colour && number < n.size() && n[number] >= colours)
            return "colour " + std::to_string(n[number]) + " is not below the level's colour limit";
        if (a.kind == SimCommandTable::Kind::Integer || a.kind == SimCommandTable::Kind::Colour)
            ++number;
    }
    return {};
}

std::string SimScript::FirstMisfit(int cols, int rows, int colours) const {
    for (const auto& command : commands)
        if (auto why = Misfit(command, cols, rows, colours); !why.empty())
            return Where(command, why);
    return {};
}

std::string SimScript::Where(const Command& command, const std::string& reason) const {
    return fileName + ":" + std::to_string(command.line) + ": " + reason;
}

}  // namespace Toffola::App
