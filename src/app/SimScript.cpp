#include "app/SimScript.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "board/ItemsTypes.h"
#include "level_play/BoostType.h"

namespace Toffola::App {

namespace {

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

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

struct Shape {
    const char* name;
    int args;     // -1: any number from 1
    int numbers;  // leading integer arguments
};

constexpr Shape kShapes[] = {
    {"swap", 4, 4}, {"touch", 2, 2}, {"boost", 1, 0},    {"paint", 4, 2}, {"prefs", 2, 0},
    {"wait", 1, 0}, {"idle", 0, 0},  {"dump", 0, 0},     {"hint", 0, 0},  {"click", 1, 0},
    {"type", 2, 0}, {"text", 1, 0},  {"wait-for", 1, 0}, {"scene", 0, 0},
};

// Why `command` is bad, or empty when it is sound.
std::string Check(SimScript::Command& command) {
    const Shape* shape = nullptr;
    for (const auto& s : kShapes)
        if (command.name == s.name) shape = &s;
    if (!shape) return "unknown command \"" + command.name + "\"";
    if (static_cast<int>(command.args.size()) != shape->args)
        return command.name + " takes " + std::to_string(shape->args) + " argument(s)";
    for (int i = 0; i < shape->numbers; ++i) {
        int value = 0;
        if (!ParseInt(command.args[static_cast<std::size_t>(i)], value))
            return "\"" + command.args[static_cast<std::size_t>(i)] + "\" is not an integer";
        command.numbers.push_back(value);
    }
    if (command.name == "swap") {
        const int dc = command.numbers[2] - command.numbers[0];
        const int dr = command.numbers[3] - command.numbers[1];
        if (std::abs(dc) + std::abs(dr) != 1) return "swap needs two neighbouring squares";
    } else if (command.name == "boost") {
        auto type = Scripts::Level::BoostTypeNames.Parse(command.args[0]);
        if (!type || *type == Scripts::Level::BoostType::None)
            return "unknown boost \"" + command.args[0] + "\"";
    } else if (command.name == "paint") {
        if (!Scripts::Items::ItemsTypesNames.Parse(command.args[2]))
            return "unknown item type \"" + command.args[2] + "\"";
        int colour = 0;
        if (!ParseInt(command.args[3], colour) || colour < 0)
            return "\"" + command.args[3] + "\" is not a colour";
        command.numbers.push_back(colour);
    } else if (command.name == "prefs") {
        int value = 0;
        if (!ParseInt(command.args[1], value))
            return "\"" + command.args[1] + "\" is not an integer";
        command.numbers.push_back(value);
    } else if (command.name == "wait") {
        if (!ParseSeconds(command.args[0], command.seconds))
            return "\"" + command.args[0] + "\" is not a number of seconds";
    }
    return {};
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
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // `type PATH TEXT` keeps the spaces of its text.
        const bool typing = line.find_first_not_of(" \t") != std::string::npos &&
                            line.substr(line.find_first_not_of(" \t"), 5) == "type ";
        auto words = Words(line, typing ? 2 : std::string::npos);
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
    const auto& n = command.numbers;
    const int squares = command.name == "swap"                               ? 2
                        : command.name == "touch" || command.name == "paint" ? 1
                                                                             : 0;
    for (int i = 0; i < squares; ++i) {
        const int col = n[static_cast<std::size_t>(2 * i)];
        const int row = n[static_cast<std::size_t>(2 * i + 1)];
        if (col < 0 || row < 0 || col >= cols || row >= rows)
            return "square (" + std::to_string(col) + ", " + std::to_string(row) +
                   ") is outside the field";
    }
    if (command.name == "paint" && n[2] >= colours)
        return "colour " + std::to_string(n[2]) + " is not below the level's colour limit";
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
