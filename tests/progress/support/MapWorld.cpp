/*
 * Opens the map scene for a test, feeds it server times and acts on its level buttons, running a
 * few frames after each step so that the scene can react.
 */
#include "tests/progress/support/MapWorld.h"

#include "app/ScenePath.h"
#include "platform/core/SceneManager.h"
#include "progress/ServerTime.h"
#include "protocol/ServerTimeText.h"
#include "scenes/SceneCatalog.h"

namespace Toffola::Testing {

void MapWorld::OpenMap(bool network) {
    Scenes::SceneCatalog::Settings settings;
    settings.connectionProbe = false;
    settings.network = network;
    // The catalog must be registered before LoadScene, which asks for the scene by its name.
    Scenes::SceneCatalog::Register(settings);
    Platform::SceneManager::LoadScene("map");
    Frames(1);
    RunUntil([] { return Map() != nullptr; });
    Frames(3);
}

// Needs an open map. A received time is announced one frame later, hence the frames.
void MapWorld::Answer(const std::string& date) {
    Scripts::Core::ServerTime::THIS->Receive(date);
    Frames(2);
}

// Returns false, without tapping, when the button or its MapLevel is absent.
bool MapWorld::TapLevel(int n) {
    auto* object = Find("Level_" + std::to_string(n));
    auto* level = object ? object->GetComponent<Scripts::MapScripts::MapLevel>() : nullptr;
    if (!level) return false;
    level->Tap();
    Frames(2);
    return true;
}

std::vector<std::string> MapWorld::Popups() {
    return App::ScenePath::ActiveTagged("Popup");
}

std::string MapWorld::At(const std::string& date, int plusSeconds) {
    const auto t = Protocol::ServerTimeText::Parse(date);
    return Protocol::ServerTimeText::Format(*t + std::chrono::seconds(plusSeconds));
}

}  // namespace Toffola::Testing
