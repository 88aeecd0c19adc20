#pragma once

#include <string>

#include "progress/LevelsMap.h"
#include "tests/accounts/support/AccountWorld.h"

namespace Toffola::Testing {

// The map scene headless on the virtual clock, as a guest on a scratch device unless a record
// is signed in; its server time is what the test answers (no time server is asked).
class MapWorld : public AccountWorld {
  public:
    static constexpr const char* kNowhere = "http://127.0.0.1:9/";
    explicit MapWorld(const std::string& serverUrl = kNowhere) : AccountWorld(serverUrl) {}

    // Loads the "map" scene (again) and runs until it stands.
    void OpenMap(bool network = false);
    // The time server's answer.
    void Answer(const std::string& date);
    // Taps the level button of level `n`.
    bool TapLevel(int n);
    static Scripts::MapScripts::LevelsMap* Map() {
        return Scripts::MapScripts::LevelsMap::_instance;
    }
    // The popups open now, by name.
    static std::vector<std::string> Popups();
    static std::string At(const std::string& date, int plusSeconds);
};

}  // namespace Toffola::Testing
