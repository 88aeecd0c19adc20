/*
 * Builds the table of square kinds from JSON records and answers lookups by number, name or JSON
 * value. Load starts from two built-in entries and passes the parsed records to ReadKind, whose
 * Keys helper throws BadRecord at the first fault; Load turns that into one problem line and goes
 * on with the next record. The lookups share one static vector, indexed by a kind's number, and
 * reach it through Table, which loads it on first use.
 */
#include "board/BlockKinds.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "board/BoardServices.h"

namespace Toffola::Scripts::Blocks {

using Level::SquareTypes;
using nlohmann::json;

namespace {

// Numbers and layer levels a record may give.
constexpr int kMostNumber = 999;
constexpr int kMostLayers = 9;
// Numbers below this belong to the names in SquareTypesNames; CheckNumber keeps a kind the code
// does not name at or above it.
const int kFirstFreeNumber = static_cast<int>(Level::SquareTypesNames.size());

// The first thing wrong with a record.
struct BadRecord {
    std::string what;
};

// The keys of one JSON object, read once each; keys left unread when it is done are errors, so
// a misspelt key cannot pass for a default.
class Keys {
  public:
    // Keeps a reference to the object, so the JSON must outlive the reader. `where` names the
    // nested object in messages, as in "art: "; it is empty for the record itself.
    Keys(const json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object.is_object()) throw BadRecord{Prefix() + "not an object"};
    }

    // The key counts as read even when it is absent; Done only looks for keys that were never
    // asked for.
    const json* Get(const char* key) {
        read_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    const json& Required(const char* key) {
        const json* v = Get(key);
        if (!v) throw BadRecord{Prefix() + "\"" + key + "\" is missing"};
        return *v;
    }

    bool Bool(const char* key, bool fallback) {
        const json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) Wrong(key, "true or false");
        return v->get<bool>();
    }

    int Int(const char* key, int fallback, int least, int most) {
        const json* v = Get(key);
        return v ? Whole(key, *v, least, most) : fallback;
    }

    // The range is checked as long long before narrowing to int, so 4294967297 is refused instead
    // of wrapping to 1.
    int Whole(const char* key, const json& v, int least, int most) {
        if (!v.is_number_integer() || v.get<long long>() < least || v.get<long long>() > most)
            Wrong(key,
                  "a whole number from " + std::to_string(least) + " to " + std::to_string(most));
        return v.get<int>();
    }

    std::string Text(const char* key, const std::string& fallback) {
        const json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_string()) Wrong(key, "a text");
        return v->get<std::string>();
    }

    [[noreturn]] void Wrong(const char* key, const std::string& expected) {
        throw BadRecord{Prefix() + "\"" + key + "\" must be " + expected};
    }

    // Call it after the last key has been asked for, as a key read later would be reported as
    // unknown.
    void Done() const {
        for (const auto& [key, value] : object_.items())
            if (!read_.count(key)) throw BadRecord{Prefix() + "unknown key \"" + key + "\""};
    }

  private:
    std::string Prefix() const { return where_.empty() ? "" : where_ + ": "; }

    const json& object_;
    std::string where_;
    std::set<std::string> read_;
};

// "#rrggbb" or "#rrggbbaa" as 0xRRGGBBAA.
std::uint32_t Colour(Keys& keys, const char* key, const json& v) {
    // A value that is not a string becomes an empty text, which the length check below refuses.
    const std::string text = v.is_string() ? v.get<std::string>() : std::string{};
    const bool hex = std::all_of(text.begin() + std::min<std::size_t>(1, text.size()), text.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' || !hex)
        keys.Wrong(key, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // The checks above leave exactly 6 or 8 hex digits, so stoul cannot throw and the value fits
    // 32 bits. Six digits get full alpha: "#102030" gives 0x102030 and then 0x102030FF.
    const auto value = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    return text.size() == 7 ? (value << 8) | 0xffu : value;
}

bool IsWord(const std::string& name) {
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

BlockKind::Target ReadTarget(const json& v) {
    Keys keys(v, "target");
    BlockKind::Target target;
    target.Description = keys.Text("Description", "");
    target.FailedDescription = keys.Text("FailedDescription", "");
    target.descriptionLocalizationRefrence =
        keys.Int("descriptionLocalizationRefrence", 0, 0, 1 << 30);
    target.failedLocalizationRefrence = keys.Int("failedLocalizationRefrence", 0, 0, 1 << 30);
    target.countObstacles = keys.Bool("countObstacles", true);
    keys.Done();
    return target;
}

BlockKind::Art ReadArt(const json& v) {
    Keys keys(v, "art");
    BlockKind::Art art;
    art.pattern = keys.Text("pattern", "");
    // A missing pattern falls back to an empty text, which is no word, so the key is required in
    // effect.
    if (!IsWord(art.pattern)) keys.Wrong("pattern", "the name of a pattern");
    art.color = Colour(keys, "color", keys.Required("color"));
    if (const json* rim = keys.Get("rim")) art.rim = Colour(keys, "rim", *rim);
    if (const json* details = keys.Get("details")) {
        if (!details->is_array()) keys.Wrong("details", "a list of colours");
        for (const auto& d : *details)
            art.details.push_back(Colour(keys, "details", d));
    }
    keys.Done();
    return art;
}

// The number a record's name must have, when the code names the kind.
void CheckNumber(const std::string& name, int number) {
    // A name the code lists must carry its listed number, while any other name must take a free
    // one. This keeps numbers in level records and the enum's names in agreement.
    const auto listed = Level::SquareTypesNames.Parse(name);
    if (listed == SquareTypes::NONE || listed == SquareTypes::EmptySquare)
        throw BadRecord{name + " is the level format's own and has no record"};
    if (listed && static_cast<int>(*listed) != number)
        throw BadRecord{"\"number\" must be " + std::to_string(static_cast<int>(*listed)) +
                        ", the number of " + name + " in level records"};
    if (!listed && number < kFirstFreeNumber)
        throw BadRecord{
            "\"number\" " + std::to_string(number) + " is " +
            std::string(Level::SquareTypesNames.Name(static_cast<SquareTypes>(number))) +
            "'s; a new kind takes a number from " + std::to_string(kFirstFreeNumber)};
}

BlockKind ReadKind(const json& record) {
    Keys keys(record, "");
    BlockKind kind;
    kind.name = keys.Text("name", "");
    if (!IsWord(kind.name)) keys.Wrong("name", "a word of letters, digits and _");
    const int number = keys.Whole("number", keys.Required("number"), 0, kMostNumber);
    CheckNumber(kind.name, number);
    kind.type = static_cast<SquareTypes>(number);
    kind.layers = keys.Whole("layers", keys.Required("layers"), 0, kMostLayers);
    kind.canMoveIn = keys.Bool("canMoveIn", true);
    kind.canMoveOut = keys.Bool("canMoveOut", true);
    kind.undestroyable = keys.Bool("undestroyable", false);
    kind.spreads = keys.Bool("spreads", false);
    kind.score = keys.Int("score", 0, 0, 1 << 30);
    if (const json* item = keys.Get("item")) {
        kind.item = Items::ItemsTypesNames.FromJson(*item);
        if (!kind.item) keys.Wrong("item", "an item kind");
    }
    // Together with the next check, this makes a kind have either layers or an item, never both or
    // neither.
    if (kind.layers == 0 && !kind.item)
        throw BadRecord{"a kind of 0 layers must name the \"item\" it makes"};
    if (kind.layers > 0 && kind.item) throw BadRecord{"a kind with layers makes no \"item\""};
    if (const json* target = keys.Get("target")) kind.target = ReadTarget(*target);
    // Only a kind with layers must have art; one that makes an item may leave it out.
    if (const json* art = keys.Get("art"))
        kind.art = ReadArt(*art);
    else if (kind.layers > 0)
        throw BadRecord{"\"art\" is missing: its layers would not be drawn"};
    keys.Done();
    return kind;
}

std::vector<BlockKind>& Storage() {
    static std::vector<BlockKind> table;
    return table;
}

bool& LoadedOnce() {
    static bool loaded = false;
    return loaded;
}

BlockKind BuiltIn(SquareTypes type) {
    BlockKind kind;
    kind.name = std::string(Level::SquareTypesNames.Name(type));
    kind.type = type;
    return kind;
}

}  // namespace

std::vector<std::string> BlockKinds::Load() {
    // Of looks kinds up by index, so these two must stand at the indexes equal to their own
    // numbers.
    std::vector<BlockKind> table{BuiltIn(SquareTypes::NONE), BuiltIn(SquareTypes::EmptySquare)};
    std::vector<std::string> problems;
    for (const std::string& path : Core::BoardServices::List("Blocks")) {
        const std::string file = Core::BoardServices::FileOf(path);
        try {
            const auto text = Core::BoardServices::LoadText(path);
            json record;
            try {
                // A record whose text is absent is parsed as "", which raises a parse error, so it
                // is reported and not skipped silently.
                record = json::parse(text.value_or(""));
            } catch (const json::parse_error& e) {
                const std::string what = e.what();  // "[json.exception.parse_error.101] ..."
                const auto at = what.find("] ");
                throw BadRecord{"not JSON: " +
                                (at == std::string::npos ? what : what.substr(at + 2))};
            }
            BlockKind kind = ReadKind(record);
            // On a clash the record listed first keeps its place and the later one is reported.
            // Unnamed gap entries are passed over.
            for (const auto& other : table)
                if (other.Known() && (other.name == kind.name || other.type == kind.type))
                    throw BadRecord{
                        other.name == kind.name
                            ? "kind " + kind.name + " is described already by " + other.file
                            : "number " + std::to_string(static_cast<int>(kind.type)) + " is " +
                                  other.name + "'s already (" + other.file + ")"};
            kind.file = file;
            const auto index = static_cast<std::size_t>(kind.type);
            // Growing leaves unnamed entries in the gaps: number 12 in a table of 2 makes it 13
            // long, with 2 to 11 not Known. A lower number read later fills its gap.
            if (index >= table.size()) table.resize(index + 1);
            table[index] = std::move(kind);
        } catch (const BadRecord& bad) {
            problems.push_back(file + ": " + bad.what);
        }
    }
    // The new table replaces the old one only after the last record. References and pointers from
    // Of, Find and All point into the old table, so do not keep them across another Load.
    Storage() = std::move(table);
    // Set even when there were problems, so Table does not load and log them again.
    LoadedOnce() = true;
    return problems;
}

// After an explicit Load this logs nothing; the problems then went to that caller.
std::vector<BlockKind>& BlockKinds::Table() {
    if (!LoadedOnce())
        for (const auto& problem : Load())
            Core::BoardServices::LogError(problem);
    return Storage();
}

// A number past the end gets the static unnamed kind, and a gap gets its own unnamed entry, so
// check Known() on the result.
const BlockKind& BlockKinds::Of(SquareTypes type) {
    static const BlockKind unknown;
    const auto& table = Table();
    const auto index = static_cast<std::size_t>(type);
    return index < table.size() ? table[index] : unknown;
}

// Scans the table in number order. An empty name finds nothing, since unnamed entries are not
// Known.
const BlockKind* BlockKinds::Find(std::string_view name) {
    for (const auto& kind : Table())
        if (kind.Known() && kind.name == name) return &kind;
    return nullptr;
}

std::optional<SquareTypes> BlockKinds::FromJson(const json& value) {
    if (value.is_string()) {
        const BlockKind* kind = Find(value.get_ref<const std::string&>());
        return kind ? std::optional(kind->type) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const long long n = value.get<long long>();
        // The range is checked before the cast, so -1 and 1000 are refused; a number inside it
        // passes only if a kind has taken it.
        if (n >= 0 && n <= kMostNumber && Of(static_cast<SquareTypes>(n)).Known())
            return static_cast<SquareTypes>(n);
    }
    return std::nullopt;
}

// The kinds come in number order, whatever order their records were read in, with the gaps left
// out.
std::vector<const BlockKind*> BlockKinds::All() {
    std::vector<const BlockKind*> kinds;
    for (const auto& kind : Table())
        if (kind.Known()) kinds.push_back(&kind);
    return kinds;
}

// This is the highest number in use plus one, gaps included, not the number of kinds: with 12 as
// the highest it gives 13.
std::size_t BlockKinds::Count() {
    return Table().size();
}

}  // namespace Toffola::Scripts::Blocks
