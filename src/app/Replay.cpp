/*
 * Turns a recorded run into JSON lines and back. StepLine() and Write() produce the shapes that
 * ReadStart(), ReadStep() and ReadEnd() accept, so a new key or step kind has to be added on both
 * sides. Read() goes line by line: the start line first, then the steps, then one end line with
 * nothing after it. The checkers throw Bad at the first mismatch, and Read() turns that into an
 * error with the line number, so a partly read replay is never returned.
 */
#include "app/Replay.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace Toffola::App {

namespace {

using Json = nlohmann::ordered_json;
using Kind = Replay::Kind;

const char* PointerName(Kind kind) {
    return kind == Kind::Down ? "down" : kind == Kind::Up ? "up" : "move";
}

// Builds the JSON object of one step; its keys must match what ReadStep() demands for that kind.
Json StepLine(const Replay::Step& s) {
    switch (s.kind) {
        case Kind::Frames: {
            Json line{{"frames", s.count}};
            // One tick per frame is the default and is left out: 12 such frames give
            // {"frames":12}, while two ticks each give {"frames":12,"ticks":2}. ReadStep() leaves
            // `ticks` at 1 when the key is missing.
            if (s.ticks != 1) line["ticks"] = s.ticks;
            return line;
        }
        case Kind::Down:
        case Kind::Up:
        case Kind::Move:
            return Json{{"pointer", PointerName(s.kind)},
                        {"x", s.x},
                        {"y", s.y},
                        {"sx", s.sx},
                        {"sy", s.sy}};
        case Kind::Key:
            return Json{{"key", s.code}, {"down", s.down}};
        case Kind::Button:
            return Json{{"click", s.text}};
        case Kind::Boost:
            return Json{{"boost", s.text}};
        case Kind::Paint:
            // at() throws when a step holds too few numbers, so a badly built paint step fails
            // here instead of writing a broken line.
            return Json{{"paint", Json::array({s.numbers.at(0), s.numbers.at(1)})},
                        {"type", s.text},
                        {"color", s.numbers.at(2)}};
        case Kind::Prefs:
            return Json{{"prefs", s.text}, {"value", s.numbers.at(0)}};
        case Kind::Popup:
            return Json{{"popup", s.text}};
    }
    // Reached only by a value outside the enumeration; ReadStep() would refuse the empty object.
    return Json::object();
}

// Why a line is refused; thrown by the checks below and caught per line.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A line's object must have exactly the keys of its shape (the optional ones may be missing).
void Keys(const Json& line, std::initializer_list<const char*> required,
          std::initializer_list<const char*> optional = {}) {
    // Missing keys are reported before unknown ones. After this check the readers may use [] on
    // the const object, which is undefined for an absent key.
    for (const char* key : required)
        if (!line.contains(key)) throw Bad(std::string("no \"") + key + "\"");
    for (auto it = line.begin(); it != line.end(); ++it) {
        bool known = false;
        for (const char* key : required)
            known = known || it.key() == key;
        for (const char* key : optional)
            known = known || it.key() == key;
        if (!known) throw Bad("unknown key \"" + it.key() + "\"");
    }
}

// Both limits are inclusive. A number written with a fraction, such as 3.0, is refused even if its
// value is whole.
std::int64_t Integer(const Json& line, const char* key, std::int64_t least, std::int64_t most) {
    const Json& v = line.at(key);
    if (!v.is_number_integer()) throw Bad(std::string("\"") + key + "\" is not a whole number");
    const auto n = v.get<std::int64_t>();
    if (n < least || n > most)
        throw Bad(std::string("\"") + key + "\" is out of range (" + std::to_string(n) + ")");
    return n;
}

// Takes the value itself and a bound on its size in either direction. The finite check is needed
// because a NaN would pass the comparison.
double Number(const Json& v, const char* key, double bound) {
    if (!v.is_number()) throw Bad(std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > bound)
        throw Bad(std::string("\"") + key + "\" is out of range");
    return d;
}

// Takes the line and an inclusive range. It passes the largest double as the bound, so only the
// range given here decides.
double Number(const Json& line, const char* key, double least, double most) {
    const double d = Number(line.at(key), key, std::numeric_limits<double>::max());
    if (d < least || d > most) throw Bad(std::string("\"") + key + "\" is out of range");
    return d;
}

// Lengths count bytes, not characters, so a name with accents reaches the limit sooner.
std::string Text(const Json& line, const char* key, std::size_t most) {
    const Json& v = line.at(key);
    if (!v.is_string()) throw Bad(std::string("\"") + key + "\" is not a text");
    auto text = v.get<std::string>();
    if (text.empty() || text.size() > most)
        throw Bad(std::string("\"") + key + "\" is empty or too long");
    // The characters are read as unsigned, since with a signed char the bytes of non-ASCII UTF-8
    // text would be negative and count as control characters.
    for (unsigned char c : text)
        if (c < 0x20) throw Bad(std::string("\"") + key + "\" holds a control character");
    return text;
}

// Pointer positions may reach a million either way, in board units as well as in pixels.
constexpr double kCoordinate = 1e6;
// Values checked against this fit a 32-bit int, which the casts below rely on. Ranges from -kInt
// to kInt leave out the lowest int.
constexpr std::int64_t kInt = std::numeric_limits<std::int32_t>::max();

// Fills the start state from the first line. Everything is required except the boosts, which
// Write() leaves out when there are none.
void ReadStart(const Json& line, Replay::Start& s) {
    Keys(line,
         {"replay", "game", "level", "source", "record", "kinds", "screen", "random", "tick",
          "clock", "time", "unscaledTime", "fixedTime", "accumulator", "timeScale", "frame"},
         {"boosts"});
    if (!line["replay"].is_number_integer()) throw Bad("\"replay\" is not a format number");
    if (line["replay"].get<std::int64_t>() != Replay::kFormat)
        throw Bad("replay format " + line["replay"].dump() + ", this game reads format " +
                  std::to_string(Replay::kFormat));
    s.game = Text(line, "game", 64);
    s.level = static_cast<int>(Integer(line, "level", 1, kInt));
    const std::string source = Text(line, "source", 16);
    if (source != "shipped" && source != "file")
        throw Bad("\"source\" is neither \"shipped\" nor \"file\"");
    s.levelFile = source == "file";
    s.record = Text(line, "record", 64);
    s.kinds = Text(line, "kinds", 64);
    const Json& screen = line["screen"];
    if (!screen.is_array() || screen.size() != 2) throw Bad("\"screen\" is not [width, height]");
    for (const auto& v : screen)
        if (!v.is_number_integer() || v.get<std::int64_t>() < 64 || v.get<std::int64_t>() > 8192)
            throw Bad("\"screen\" is out of range");
    // Converted to int only after both sides were found to lie between 64 and 8192.
    s.width = screen[0].get<int>();
    s.height = screen[1].get<int>();
    const Json& random = line["random"];
    if (!random.is_array() || random.size() != 4) throw Bad("\"random\" is not four numbers");
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        // Negative numbers fail the unsigned test, and larger ones are refused before the cast
        // could cut them to 32 bits.
        if (!random[i].is_number_unsigned() ||
            random[i].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            throw Bad("\"random\" is not four 32-bit numbers");
        s.random[i] = random[i].get<std::uint32_t>();
        any = any || s.random[i] != 0;
    }
    // A start whose random state was never filled in has four zeros, so it can be written but not
    // read back.
    if (!any) throw Bad("\"random\" is all zero");
    // The tick must be above zero, since frames advance the clock by multiples of it.
    s.tick = Number(line, "tick", 1e-4, 1.0);
    constexpr double kTime = 1e9;
    s.clock = Number(line, "clock", 0, kTime);
    s.time = Number(line, "time", 0, kTime);
    s.unscaledTime = Number(line, "unscaledTime", 0, kTime);
    s.fixedTime = Number(line, "fixedTime", 0, kTime);
    s.accumulator = Number(line, "accumulator", 0, 1.0);
    s.timeScale = Number(line, "timeScale", 0, 100.0);
    // Half the range leaves room for the replay's own frames to be added to the count without
    // overflow.
    s.frameCount = Integer(line, "frame", 0, std::numeric_limits<std::int64_t>::max() / 2);
    if (!line.contains("boosts")) return;
    const Json& boosts = line["boosts"];
    if (!boosts.is_object() || boosts.size() > 32) throw Bad("\"boosts\" is not an object");
    for (auto it = boosts.begin(); it != boosts.end(); ++it) {
        if (it.key().empty() || it.key().size() > 32)
            throw Bad("a boost name is empty or too long");
        // The names are not compared with a list here; only their length and their counts are
        // checked.
        s.boosts[it.key()] = static_cast<int>(Integer(boosts, it.key().c_str(), 0, 1'000'000));
    }
}

// The first identifying key found picks the shape, and Keys() then refuses whatever does not
// belong to it. A line with both "frames" and "click" is therefore an unknown key error, not two
// steps.
Replay::Step ReadStep(const Json& line) {
    Replay::Step s;
    if (line.contains("frames")) {
        Keys(line, {"frames"}, {"ticks"});
        s.kind = Kind::Frames;
        s.count = Integer(line, "frames", 1, Replay::kMaxFrames);
        // Zero ticks is allowed: such a frame runs without advancing the clock.
        if (line.contains("ticks")) s.ticks = static_cast<int>(Integer(line, "ticks", 0, 1000));
    } else if (line.contains("pointer")) {
        Keys(line, {"pointer", "x", "y", "sx", "sy"});
        const std::string phase = Text(line, "pointer", 8);
        if (phase == "down")
            s.kind = Kind::Down;
        else if (phase == "up")
            s.kind = Kind::Up;
        else if (phase == "move")
            s.kind = Kind::Move;
        else
            throw Bad("\"pointer\" is not down, move or up");
        // The bound is checked on the double, before it is narrowed to float.
        s.x = static_cast<float>(Number(line["x"], "x", kCoordinate));
        s.y = static_cast<float>(Number(line["y"], "y", kCoordinate));
        s.sx = static_cast<float>(Number(line["sx"], "sx", kCoordinate));
        s.sy = static_cast<float>(Number(line["sy"], "sy", kCoordinate));
    } else if (line.contains("key")) {
        Keys(line, {"key", "down"});
        s.kind = Kind::Key;
        s.code = static_cast<int>(Integer(line, "key", 0, 1023));
        if (!line["down"].is_boolean()) throw Bad("\"down\" is not true or false");
        s.down = line["down"].get<bool>();
    } else if (line.contains("click")) {
        Keys(line, {"click"});
        s.kind = Kind::Button;
        s.text = Text(line, "click", 256);
    } else if (line.contains("boost")) {
        Keys(line, {"boost"});
        s.kind = Kind::Boost;
        s.text = Text(line, "boost", 64);
    } else if (line.contains("paint")) {
        Keys(line, {"paint", "type", "color"});
        s.kind = Kind::Paint;
        const Json& at = line["paint"];
        if (!at.is_array() || at.size() != 2 || !at[0].is_number_integer() ||
            !at[1].is_number_integer())
            throw Bad("\"paint\" is not [column, row]");
        for (const auto& v : at)
            if (v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 1000)
                throw Bad("\"paint\" is out of range");
        s.text = Text(line, "type", 64);
        // The order is column, row, colour; StepLine() reads the numbers back by these positions.
        s.numbers = {at[0].get<int>(), at[1].get<int>(),
                     static_cast<int>(Integer(line, "color", 0, 1000))};
    } else if (line.contains("prefs")) {
        Keys(line, {"prefs", "value"});
        s.kind = Kind::Prefs;
        s.text = Text(line, "prefs", 128);
        s.numbers = {static_cast<int>(Integer(line, "value", -kInt, kInt))};
    } else if (line.contains("popup")) {
        Keys(line, {"popup"});
        s.kind = Kind::Popup;
        s.text = Text(line, "popup", 64);
    } else {
        throw Bad("not a step of a replay");
    }
    return s;
}

// Checks the end line's fields but keeps them as JSON, so that Write() puts out the same object
// again.
void ReadEnd(const Json& line, Replay& replay) {
    Keys(line, {"end"}, {"cut"});
    const Json& end = line["end"];
    if (!end.is_object()) throw Bad("\"end\" is not an object");
    Keys(end, {"state", "score", "stars", "limit", "moveID", "target"});
    // This call and the ones below are made for their checks alone; their results are not used.
    Text(end, "state", 32);
    for (const char* key : {"score", "stars", "limit", "moveID"})
        Integer(end, key, -kInt, kInt);
    if (!end["target"].is_boolean()) throw Bad("\"target\" is not true or false");
    replay.end = end;
    if (line.contains("cut")) {
        if (!line["cut"].is_boolean()) throw Bad("\"cut\" is not true or false");
        replay.cut = line["cut"].get<bool>();
    }
}

}  // namespace

// Doubles are printed with enough digits to read back as the same value, so times and positions
// survive a round trip. Limits are not checked here: a step outside the reader's ranges is
// written, and then refused by Read().
std::string Replay::Write() const {
    const Start& s = start;
    Json head{{"replay", kFormat},
              {"game", s.game},
              {"level", s.level},
              {"source", s.levelFile ? "file" : "shipped"},
              {"record", s.record},
              {"kinds", s.kinds},
              {"screen", Json::array({s.width, s.height})},
              {"random", Json::array({s.random[0], s.random[1], s.random[2], s.random[3]})},
              {"tick", s.tick},
              {"clock", s.clock},
              {"time", s.time},
              {"unscaledTime", s.unscaledTime},
              {"fixedTime", s.fixedTime},
              {"accumulator", s.accumulator},
              {"timeScale", s.timeScale},
              {"frame", s.frameCount}};
    if (!s.boosts.empty()) head["boosts"] = s.boosts;
    std::string out = head.dump() + '\n';
    for (const Step& step : steps)
        out += StepLine(step).dump() + '\n';
    Json last{{"end", end}};
    // The key appears only on a recording that was cut; the reader takes its absence as false.
    if (cut) last["cut"] = true;
    out += last.dump() + '\n';
    return out;
}

std::optional<Replay> Replay::Read(std::istream& in, std::string& error) {
    Replay replay;
    std::string line;
    std::size_t total = 0;
    int number = 0;
    bool ended = false;
    std::int64_t frames = 0;
    while (std::getline(in, line)) {
        ++number;
        // The added 1 stands for the line break that getline() removes.
        total += line.size() + 1;
        auto refuse = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (total > kMaxBytes)
            return refuse("the replay is larger than " + std::to_string(kMaxBytes) + " bytes");
        if (line.size() > kMaxLineBytes) return refuse("the line is too long");
        // Even a blank line after the end is refused, but the line break that closes the end line
        // is not counted as a line.
        if (ended) return refuse("a line after the end line");
        Json parsed;
        try {
            // An empty line is not valid JSON, so it is refused here as well.
            parsed = Json::parse(line);
        } catch (const std::exception&) {
            return refuse(number == 1 ? "not a replay (not JSON)" : "not JSON");
        }
        if (!parsed.is_object()) return refuse("not a JSON object");
        try {
            if (number == 1) {
                // Tested before ReadStart() so that some other JSON file gets this message and not
                // one about a missing key.
                if (!parsed.contains("replay")) throw Bad("not a replay (no \"replay\" format)");
                ReadStart(parsed, replay.start);
            } else if (parsed.contains("end")) {
                ReadEnd(parsed, replay);
                ended = true;
            } else {
                replay.steps.push_back(ReadStep(parsed));
                if (replay.steps.back().kind == Kind::Frames) {
                    frames += replay.steps.back().count;
                    // Each step is limited on its own, but the sum needs its own check: two steps
                    // of 1,500,000 frames pass singly and fail together. Stopping here also keeps
                    // the sum from overflowing.
                    if (frames > kMaxFrames) throw Bad("more than the most frames a replay runs");
                }
            }
        } catch (const std::exception& e) {
            // Catches the JSON library's exceptions as well as Bad, so that a wrong type cannot
            // escape to the caller.
            return refuse(e.what());
        }
    }
    // A stream that could not be opened also ends up here, as it yields no lines.
    if (number == 0) {
        error = "empty: not a replay";
        return std::nullopt;
    }
    // A file that lost its tail may consist of sound lines only; the missing end line is what
    // shows it.
    if (!ended) {
        error = "cut short: no end line after line " + std::to_string(number);
        return std::nullopt;
    }
    return replay;
}

// Counts frames, not ticks: 10 frames of 2 ticks and 5 frames of 1 tick make 15.
std::int64_t Replay::Frames() const {
    std::int64_t n = 0;
    for (const Step& step : steps)
        if (step.kind == Kind::Frames) n += step.count;
    return n;
}

// A rough figure for keeping a running total without building the JSON. A click on a 20-byte path
// counts as 116, though its line takes 33 bytes.
std::size_t Replay::Bytes(const Step& step) {
    // A pointer line is the longest fixed one; texts add their length.
    return 96 + step.text.size();
}

}  // namespace Toffola::App
