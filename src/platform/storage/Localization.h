#pragma once

#include <string>

namespace Toffola::Platform {

// Texts shown to the player, by key ("life after") or by number (41), from the resource
// Localization/<language> (a JSON record {"language": ..., "keys": {key: text},
// "numbers": {"41": text}}). A text that is missing gives the caller's fallback. The language is
// a setting ("English" unless set); its table is read on first use. Main thread only.
class Localization {
  public:
    static std::string GetText(const std::string& key, const std::string& fallback);
    static std::string GetText(int number, const std::string& fallback);

    static const std::string& language();
    // Switches the language; its table is read on next use. A language without a table is
    // reported once and every text falls back.
    static void SetLanguage(const std::string& language);
    // Reads the table again (after the resources folder changed).
    static void Reload();
};

}  // namespace Toffola::Platform
