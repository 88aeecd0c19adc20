/*
 * Keeps typed values in one in-memory map and stores it as a JSON file with a backup. Getters and
 * setters reach the map through Loaded, which reads the file on first use and turns to the backup
 * when the primary gives nothing. Changes only mark the store dirty; Save serializes the whole
 * map, hands it to PlayerPrefsFile and clears the mark once the write has succeeded.
 * SetDataDirectory and Reload discard the map, so pending changes need a Save before them.
 */
#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <pwd.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefsFile.h"

namespace Toffola::Platform {

namespace {

using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.json";
constexpr int kFormatVersion = 1;

// Reload resets loaded, dirty and values only; the directory, the hook and the record of save
// problems outlive it.
struct Store {
    std::filesystem::path explicitDirectory;
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
    std::function<void()> saveHook;
    std::string saveProblem;
    unsigned saveProblemRuns = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules demand an absolute path, so a value that does not start with a slash counts as
    // unset.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "toffola";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME the user database is asked. Its result lies in storage that a later
        // getpwuid call may overwrite, so it is copied into a path right away.
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "toffola";
    // The last resort depends on the directory the program runs in, so another working directory
    // means another store.
    return std::filesystem::current_path() / "toffola-data";
}

// JSON has no NaN or infinity; they are kept as these strings.
nlohmann::json FloatToJson(float f) {
    // The JSON writer would turn these values into null, which FloatFromJson does not accept, and
    // the key would be lost at the next load.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Widening to the writer's double is exact, so the float reads back unchanged: 0.1f is written
    // as 0.10000000149011612.
    return f;
}

std::optional<float> FloatFromJson(const nlohmann::json& j) {
    // Whole numbers count too: an entry 2 among the floats reads as 2.0f.
    if (j.is_number()) return j.get<float>();
    if (j == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (j == "Infinity") return std::numeric_limits<float>::infinity();
    if (j == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// Each type gets its own section, because JSON alone would not tell an int 1 from a float 1 when
// the file is read back.
std::string Serialize(const std::map<std::string, Value>& values) {
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value)) ints[key] = *i;
        if (auto* f = std::get_if<float>(&value)) floats[key] = FloatToJson(*f);
        if (auto* s = std::get_if<std::string>(&value)) strings[key] = *s;
    }
    nlohmann::json doc = {
        {"version", kFormatVersion}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    // Invalid UTF-8 in a key or value would make the writer throw; it is replaced instead.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The values of a stored file, or none with the reason when the file is not a store.
std::optional<std::map<std::string, Value>> Parse(const std::string& text, std::string& reason) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // checked next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, Value> values;
    for (const char* section : {"ints", "floats", "strings"}) {
        auto it = doc.find(section);
        // An absent section counts as empty, whereas one of the wrong kind rejects the whole file.
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            reason = std::string("section \"") + section + "\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, item] : it->items()) {
            std::optional<Value> value;
            // The first letter tells the three sections apart. An entry whose type does not suit
            // its section, such as 1.5 among the ints, leaves value empty and costs only that key.
            if (section[0] == 'i' && item.is_number_integer()) value = item.get<int>();
            if (section[0] == 'f') {
                if (auto f = FloatFromJson(item)) value = *f;
            }
            if (section[0] == 's' && item.is_string()) value = item.get<std::string>();
            if (!value) {
                Log::Warning("PlayerPrefs: ignoring key \"" + key + "\" of the wrong type in " +
                             section);
                continue;
            }
            // All sections share one map, so a key found in several keeps the last one read:
            // strings win over floats, and floats over ints.
            values[key] = std::move(*value);
        }
    }
    return values;
}

// Reads one stored copy. A copy that exists but does not parse is reported and moved aside.
std::optional<std::map<std::string, Value>> LoadCopy(const std::filesystem::path& path) {
    std::string error;
    auto text = PlayerPrefsFile::ReadAll(path, error);
    if (!text) {
        // ReadAll leaves error empty when the file does not exist, which is normal on a first run
        // and is not logged.
        if (!error.empty()) Log::Error("PlayerPrefs: " + error);
        return std::nullopt;
    }
    std::string reason;
    auto values = Parse(*text, reason);
    if (!values) {
        const std::string aside = path.string() + ".corrupt";
        std::error_code ec;
        // WriteAtomically makes the file at the primary path the new backup. Were the corrupt file
        // left there, the next Save would replace the good backup with it.
        std::filesystem::rename(path, aside, ec);
        Log::Error("PlayerPrefs: " + path.string() + " is corrupt (" + reason + "); kept as " +
                   aside);
    }
    return values;
}

std::filesystem::path PrimaryPath() {
    return PlayerPrefs::DataDirectory() / kFileName;
}
std::filesystem::path BackupPath() {
    return PrimaryPath().string() + ".bak";
}

Store& Loaded() {
    Store& store = TheStore();
    if (store.loaded) return store;
    // Set before reading, so when neither copy can be used the store stays empty and later calls
    // do not try the files again.
    store.loaded = true;
    store.dirty = false;
    store.values.clear();
    if (auto values = LoadCopy(PrimaryPath())) {
        store.values = std::move(*values);
    } else if (auto backup = LoadCopy(BackupPath())) {
        Log::Warning("PlayerPrefs: restored the last good copy from " + BackupPath().string());
        store.values = std::move(*backup);
        // Written back at the next Save, so the primary file exists again.
        store.dirty = true;
    }
    return store;
}

// T follows from the default's type and names the variant alternative to look for; there is no
// conversion, so GetFloat on a key set with SetInt gives the default.
template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    const Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(const std::string& key, Value value) {
    Store& store = Loaded();
    // Replaces the old value whatever its type was, so a key never ends up in two sections.
    // Setting an equal value still marks the store dirty.
    store.values[key] = std::move(value);
    store.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& store = Loaded();
    // Deleting an absent key changes nothing and must not cause a write.
    if (store.values.erase(key) > 0) store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    // Tested before clear, after which the map would be empty in either case.
    if (!store.values.empty()) store.dirty = true;
    store.values.clear();
}

namespace {
// A non-empty saveProblem means a run of failures is going on. Three failed saves, a good one and
// another failure make two log lines and two runs.
void NoteSaveProblem(Store& store, const std::string& error) {
    // One line per run of failures: a full disk would otherwise log at every save.
    if (store.saveProblem.empty()) {
        Log::Error("PlayerPrefs: " + error + "; the changes are kept and written at the next save");
        ++store.saveProblemRuns;
    }
    // Keeps the system's words only: "cannot write /d/f: No space left on device" becomes "No
    // space left on device". Searching from the end copes with a path that itself contains ": ".
    const auto colon = error.rfind(": ");
    store.saveProblem = colon == std::string::npos ? error : error.substr(colon + 2);
}
}  // namespace

void PlayerPrefs::Save() {
    Store& store = Loaded();
    // After a restore from the backup dirty is already set, so Save writes even though nobody
    // changed a value.
    if (!store.dirty) return;
    std::string error;
    if (!PlayerPrefsFile::EnsureDirectory(DataDirectory(), error)) {
        NoteSaveProblem(store, error);
        return;
    }
    PlayerPrefsFile::WriteOptions options;
    options.backup = BackupPath();
    options.beforeRename = store.saveHook;
    if (!PlayerPrefsFile::WriteAtomically(PrimaryPath(), Serialize(store.values), options, error)) {
        NoteSaveProblem(store, error);
        return;
    }
    if (!store.saveProblem.empty()) Log::Info("PlayerPrefs: saved again after the failed writes");
    store.saveProblem.clear();
    store.dirty = false;
}

const std::string& PlayerPrefs::SaveProblem() {
    // Uses TheStore, not Loaded, so asking does not read the file. The reference shows the live
    // text, which a later Save may change.
    return TheStore().saveProblem;
}

unsigned PlayerPrefs::SaveProblemRuns() {
    return TheStore().saveProblemRuns;
}

std::filesystem::path PlayerPrefs::DataDirectory() {
    const Store& store = TheStore();
    // The default is worked out anew at each call, from the environment as it is then.
    return store.explicitDirectory.empty() ? DefaultDataDirectory() : store.explicitDirectory;
}

// Clearing the problem ends the current run, so a failure in the new directory is logged and
// counted as a new one. The run counter itself is not reset.
void PlayerPrefs::SetDataDirectory(const std::filesystem::path& dir) {
    TheStore().explicitDirectory = dir;
    TheStore().saveProblem.clear();  // a problem of the old place
    Reload();
}

void PlayerPrefs::Reload() {
    Store& store = TheStore();
    store.loaded = false;
    store.dirty = false;
    store.values.clear();
}

void PlayerPrefs::SetSaveHookForTesting(std::function<void()> hook) {
    TheStore().saveHook = std::move(hook);
}

}  // namespace Toffola::Platform
