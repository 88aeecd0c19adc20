/*
 * Defines the script commands as rows of data and derives lookup, usage and help from them. A
 * row's check sees a command whose arguments have parsed and returns an error text or an empty
 * string; its action is a lambda without captures that unpacks the command, calls one SimGame
 * method and returns that method's status. Both read the arguments by position: `args` holds the
 * words as typed, `numbers` just the integers and colours. Reordering a row's arguments therefore
 * means changing the indices in its check and action.
 */
#include "app/SimCommandTable.h"

#include <cstdlib>

#include "app/SimGame.h"
#include "board/ItemsTypes.h"
#include "level_play/BoostType.h"

namespace Toffola::App {

namespace {

using Command = SimScript::Command;
using K = SimCommandTable::Kind;

// The distances along both axes must add up to exactly 1. From (3, 4) to (4, 4) gives 1 + 0 and
// passes; (4, 5) gives 2 and is refused, and so is the same square twice with 0.
std::string NeighbourSquares(const Command& c) {
    const int dc = c.numbers[2] - c.numbers[0];
    const int dr = c.numbers[3] - c.numbers[1];
    return std::abs(dc) + std::abs(dr) == 1 ? "" : "swap needs two neighbouring squares";
}

// An Integer argument may be negative, so -1 parses and is turned away here; 0 passes.
std::string SomeFrames(const Command& c) {
    return c.numbers[0] >= 0 ? "" : "\"" + c.args[0] + "\" is not a number of frames";
}

// None is a name the parser knows but no boost, so it is refused as well. SimGame::ArmBoost
// dereferences the parsed name without a test and relies on this check.
std::string KnownBoost(const Command& c) {
    auto type = Scripts::Level::BoostTypeNames.Parse(c.args[0]);
    return type && *type != Scripts::Level::BoostType::None ? ""
                                                            : "unknown boost \"" + c.args[0] + "\"";
}

// Asks the function that SimGame::Key takes its keys from, so a name accepted here has a chord to
// press.
std::string KnownKey(const Command& c) {
    return SimGame::KeyChord(c.args[0]).empty() ? "unknown key \"" + c.args[0] + "\"" : "";
}

// TYPE is the third argument, hence args[2]. The paint action dereferences the same parse and
// relies on this check.
std::string KnownItemType(const Command& c) {
    return Scripts::Items::ItemsTypesNames.Parse(c.args[2])
               ? ""
               : "unknown item type \"" + c.args[2] + "\"";
}

}  // namespace

const std::vector<SimCommandTable::Row>& SimCommandTable::Rows() {
    // Built on the first call and kept until the program ends, so the pointers Find returns stay
    // valid. The number after a row's arguments counts leading squares: 2 for swap covers
    // numbers[0] to numbers[3], while 1 for paint covers the first two and leaves the colour out.
    static const std::vector<Row> rows{
        {"swap",
         {{"C1", K::Integer},
          {"R1", K::Integer},
          {"C2", K::Integer},
          {"R2", K::Integer},
          {"nowait", K::Keyword}},
         2,
         &NeighbourSquares,
         [](SimGame& g, const SimScript&, const Command& c) {
             // Four words are required and `nowait` is the fifth, so fewer than five means waiting
             // until idle.
             const auto& n = c.numbers;
             return g.Swap(n[0], n[1], n[2], n[3], c.args.size() < 5);
         },
         "press on the item at (C1, R1), drag half a square toward (C2, R2), release; then run "
         "frames until idle (with nowait: return at once, the next command sees the board "
         "mid-move)"},
        {"frames",
         {{"N", K::Integer}},
         0,
         &SomeFrames,
         [](SimGame& g, const SimScript&, const Command& c) { return g.RunFrames(c.numbers[0]); },
         "run N frames"},
        {"touch",
         {{"C", K::Integer}, {"R", K::Integer}},
         1,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) {
             return g.Touch(c.numbers[0], c.numbers[1]);
         },
         "press and release on the item at (C, R) (bomb boosts); then until idle"},
        {"boost",
         {{"NAME", K::Word}},
         0,
         &KnownBoost,
         [](SimGame& g, const SimScript&, const Command& c) { return g.Boost(c.args[0]); },
         "arm the in-play boost NAME (a BoostType name) as its button would; then until idle"},
        {"paint",
         {{"C", K::Integer}, {"R", K::Integer}, {"TYPE", K::Word}, {"COLOR", K::Colour}},
         1,
         &KnownItemType,
         [](SimGame& g, const SimScript&, const Command& c) {
             // COLOR is the fourth argument but the third number, since TYPE adds none to
             // `numbers`.
             return g.Paint(c.numbers[0], c.numbers[1],
                            *Scripts::Items::ItemsTypesNames.Parse(c.args[2]), c.numbers[2]);
         },
         "set the item at (C, R) to kind TYPE (an ItemsTypes name) and colour COLOR at once (as "
         "the debug item changer)"},
        {"prefs",
         {{"KEY", K::Word}, {"VALUE", K::Integer}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) {
             // VALUE is the second argument but the first number.
             return g.SetPref(c.args[0], c.numbers[0]);
         },
         "set an integer key of the key-value store"},
        {"wait",
         {{"S", K::Seconds}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) {
             // The typed text goes along to name the wait in the error event if the time bound is
             // reached.
             return g.Wait(c.seconds, "wait " + c.args[0]);
         },
         "run S seconds of game time"},
        {"idle",
         {},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command&) { return g.RunUntilIdle(); },
         "run frames until idle"},
        {"popup",
         {{"NAME", K::Word}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) { return g.OpenPopup(c.args[0]); },
         "open the popup NAME of the menus as the game opens it (the level end's result "
         "popups: MenuComplete, MenuFailed, PreFailed); then until idle"},
        {"dump",
         {},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command&) { return g.Dump(); },
         "print the board"},
        {"hint",
         {},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command&) { return g.Hint(); },
         "run the move-hint scanner once now and print its result"},
        {"click",
         {{"PATH", K::Word}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) { return g.Click(c.args[0]); },
         "press and release the pointer on the UI object at PATH (object names joined by \"/\"; "
         "a path may start anywhere in the scene, the first active match counts); then until "
         "idle"},
        {"type",
         {{"PATH", K::Word}, {"TEXT", K::Rest}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) {
             return g.Type(c.args[0], c.args[1]);
         },
         "type TEXT into the text input at PATH as a player would (its filters and limits "
         "apply)"},
        {"text",
         {{"PATH", K::Word}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) { return g.Text(c.args[0]); },
         "print {\"event\":\"text\",\"path\":PATH,\"text\":...,\"active\":true,"
         "\"color\":\"#rrggbbaa\"} for the object at PATH (its label's text and colour)"},
        {"wait-for",
         {{"PATH", K::Word}},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command& c) { return g.WaitFor(c.args[0]); },
         "run frames until the object at PATH is active (bounded by --max-seconds)"},
        {"scene",
         {},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command&) { return g.Scene(); },
         "print {\"event\":\"scene\",\"name\":...,\"popups\":[active popup names]}"},
        {"key",
         {{"NAME", K::Word}},
         0,
         &KnownKey,
         [](SimGame& g, const SimScript&, const Command& c) { return g.Key(c.args[0]); },
         "press and release a key as a player does: Escape (the back key), F11, Alt+Return; "
         "then until idle"},
        {"unfocus",
         {},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command&) { return g.Unfocus(); },
         "the window loses the keyboard focus and gets it back; then until idle"},
        {"settings",
         {},
         0,
         nullptr,
         [](SimGame& g, const SimScript&, const Command&) { return g.ShowSettings(); },
         "print {\"event\":\"settings\",\"sound\":...,\"music\":...,\"fullscreen\":...,"
         "\"itemSet\":...} as the game has them now (the mixer, the window, the stored set)"},
    };
    return rows;
}

// An exact, case-sensitive match on the name; callers must test for null.
const SimCommandTable::Row* SimCommandTable::Find(std::string_view name) {
    for (const Row& row : Rows())
        if (row.name == name) return &row;
    return nullptr;
}

// An optional keyword is shown in brackets, so frames gives "frames N" and swap ends in
// "[nowait]".
std::string SimCommandTable::Usage(const Row& row) {
    std::string usage = row.name;
    for (const Argument& a : row.arguments)
        usage +=
            a.kind == Kind::Keyword ? std::string(" [") + a.name + "]" : std::string(" ") + a.name;
    return usage;
}

std::string SimCommandTable::Help() {
    // The first pass finds the longest usage so that the help texts line up. Swap's usage is the
    // longest at 25 characters; "frames N" has 8 and gets 25 + 2 - 8 = 19 spaces. The subtraction
    // is unsigned but cannot wrap, as no usage is longer than `width`.
    std::size_t width = 0;
    for (const Row& row : Rows())
        width = std::max(width, Usage(row).size());
    std::string help = "Script commands (one a line, # starts a comment):\n";
    for (const Row& row : Rows()) {
        const std::string usage = Usage(row);
        help += "  " + usage + std::string(width + 2 - usage.size(), ' ') + row.help + "\n";
    }
    return help;
}

}  // namespace Toffola::App
