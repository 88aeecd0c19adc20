/*
 * Builds the debug settings from a JSON record, starting from the defaults and overwriting them
 * field by field. Load fetches the record and hands it to FromJson, which passes plain values
 * through Read and hot keys through ReadKey, where ParseKey turns a name into a key code. A
 * missing record, or one that is not an object, ends in a warning and the defaults.
 */
#include "level_play/DebugSettings.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsField.h"

namespace Toffola::Scripts::System {

namespace {

using Platform::KeyCode;

// Names are case-sensitive and no match gives nullopt. Letters and digits are offsets from the
// first code of their run, so "C" is KeyCode::A + 2; this needs those codes to be consecutive in
// KeyCode.
std::optional<KeyCode> ParseKey(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    // Exactly six characters: "Alpha7" gives Alpha0 + 7, while "Alpha10" falls through and ends as
    // unknown.
    if (name.size() == 6 && name.rfind("Alpha", 0) == 0 && name[5] >= '0' && name[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
    // A lone "F" has already returned as a letter. "F12" builds n as 1, then 12, and gives F1 +
    // 11; "F0" and "F13" are rejected by the range check below.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return std::nullopt;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        return std::nullopt;
    }
    static const std::pair<const char*, KeyCode> named[] = {{"None", KeyCode::None},
                                                            {"Escape", KeyCode::Escape},
                                                            {"Return", KeyCode::Return},
                                                            {"Backspace", KeyCode::Backspace},
                                                            {"Tab", KeyCode::Tab},
                                                            {"Space", KeyCode::Space},
                                                            {"Delete", KeyCode::Delete},
                                                            {"LeftArrow", KeyCode::LeftArrow},
                                                            {"RightArrow", KeyCode::RightArrow},
                                                            {"UpArrow", KeyCode::UpArrow},
                                                            {"DownArrow", KeyCode::DownArrow},
                                                            {"Home", KeyCode::Home},
                                                            {"End", KeyCode::End}};
    for (const auto& [text, key] : named)
        if (name == text) return key;
    return std::nullopt;
}

template <class T>
void Read(const nlohmann::json& record, const char* key, T& out) {
    Platform::ReadSettingsField(record, "DebugSettings", key, out);
}

// The key is read as text first, so `out` changes only once the name has parsed. An empty name
// keeps the default silently, an unknown one keeps it with a warning, and "None" is a valid name
// that replaces the default with KeyCode::None.
void ReadKey(const nlohmann::json& record, const char* key, KeyCode& out) {
    std::string name;
    Read(record, key, name);
    if (name.empty()) return;
    if (auto parsed = ParseKey(name))
        out = *parsed;
    else
        Platform::Log::Warning(std::string("DebugSettings: unknown key ") + name + " for " + key);
}

}  // namespace

DebugSettings DebugSettings::FromJson(const nlohmann::json& record) {
    DebugSettings s;
    if (!record.is_object()) {
        Platform::Log::Warning("DebugSettings: the record is not an object");
        return s;
    }
    Read(record, "BonusCombinesShowLog", s.BonusCombinesShowLog);
    Read(record, "DestroyLog", s.DestroyLog);
    Read(record, "FallingLog", s.FallingLog);
    Read(record, "AI", s.AI);
    Read(record, "ShowLogImmediately", s.ShowLogImmediately);
    Read(record, "enableHotkeys", s.enableHotkeys);
    Read(record, "TimeScaleUI", s.TimeScaleUI);
    Read(record, "TimeScaleItems", s.TimeScaleItems);
    ReadKey(record, "Win", s.Win);
    ReadKey(record, "Lose", s.Lose);
    ReadKey(record, "Restart", s.Restart);
    ReadKey(record, "SubSwitch", s.SubSwitch);
    ReadKey(record, "Back", s.Back);
    ReadKey(record, "Regen", s.Regen);
    Read(record, "TestLanguage", s.TestLanguage);
    return s;
}

DebugSettings DebugSettings::Load() {
    auto record = Platform::Resources::LoadJson(kResourcePath);
    if (!record) {
        Platform::Log::Warning(std::string("DebugSettings: no record at ") + kResourcePath);
        return {};
    }
    return FromJson(*record);
}

}  // namespace Toffola::Scripts::System
