/*
 * Answers questions about the running game by reading its live objects and returning JSON text.
 * Objects are found by scene path or through the static pointers of the level, map, account and
 * hint classes, which are looked up afresh on each call, so no answer depends on an earlier one.
 * Positions pass through the main camera or the UI layout and are then flipped to a top-left
 * origin. Whatever can't be found comes back as the JSON text null, or as a null or default field
 * in the state.
 */
#include "web/PageProbe.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_DataBase.h"
#include "app/ScenePath.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/net/WebClient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/LevelsMap.h"
#include "progress/MapLevel.h"

namespace Toffola::Web {

using nlohmann::json;
using namespace Toffola::Platform;

namespace {

// Zero without an engine. Screen y grows upward here, so callers subtract it from this height: y
// 450 on a 600 pixel screen becomes 150.
float ScreenHeight() {
    Engine* engine = Engine::Current();
    return engine ? static_cast<float>(engine->renderer().screenHeight()) : 0.0f;
}

// A world point on the canvas (top-left origin).
json OnCanvas(Vector3 world) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Vector3 p = camera->WorldToScreenPoint(world);
    return json{{"x", p.x}, {"y", ScreenHeight() - p.y}};
}

}  // namespace

std::string PageProbe::State() {
    // Made an array explicitly, so that no open popup gives [] and not null.
    json popups = json::array();
    for (const std::string& popup : App::ScenePath::ActiveTagged("Popup"))
        popups.push_back(popup);
    const Scene& active = SceneManager::GetActiveScene();
    // A scene with a negative build index is reported as "game", whatever its own name.
    json state{{"scene", active.buildIndex >= 0 ? active.name : std::string("game")},
               {"popups", popups},
               {"requests", WebClient::Instance().inFlight()}};
    if (auto* level = Scripts::Level::LevelManager::THIS)
        state["gameState"] = std::string(Scripts::Level::GameStateNames.Name(level->gameStatus()));
    else
        state["gameState"] = nullptr;
    auto* accounts = Accounts::kt_DataBase::Instance;
    state["signedIn"] = accounts && accounts->isLogged();
    state["guest"] = accounts && accounts->isGuest();
    state["login"] = accounts && accounts->LocalUser ? accounts->LocalUser->LoginName : "";
    auto* map = Scripts::MapScripts::LevelsMap::_instance;
    // The level is asked for only while the map is active in the scene; otherwise the frontier is
    // -1.
    auto* frontier = map && map->gameObject()->activeInHierarchy() ? map->GetLevel(0) : nullptr;
    state["frontier"] = frontier ? frontier->Number : -1;
    return state.dump();
}

std::string PageProbe::Locate(const std::string& path) {
    GameObject* target = App::ScenePath::Find(path);
    if (!target) return "null";
    json at;
    // A laid-out UI object has its own screen centre and needs no camera. Everything else goes
    // through its world position.
    if (auto* rect = target->GetComponent<RectTransform>(); rect && rect->laidOut()) {
        const Vector2 centre = rect->screenCenter();
        at = json{{"x", centre.x}, {"y", ScreenHeight() - centre.y}};
    } else {
        at = OnCanvas(target->transform()->position());
    }
    // The object check matters: without a camera `at` is null, and setting a key on a null value
    // would turn it into an object with no position.
    if (auto* control = target->GetComponent<Selectable>(); control && at.is_object())
        at["interactable"] = control->IsInteractable();
    return at.dump();
}

std::string PageProbe::Text(const std::string& path) {
    GameObject* target = App::ScenePath::Find(path);
    auto* label = target ? target->GetComponent<Platform::Text>() : nullptr;
    // Dumping quotes and escapes the text, so a label that reads null is still distinct from the
    // bare null of a missing one.
    return label ? json(label->text).dump() : "null";
}

std::string PageProbe::Square(int col, int row) {
    auto* level = Scripts::Level::LevelManager::THIS;
    auto* field = level ? level->field() : nullptr;
    auto* square = field ? field->GetSquare(col, row) : nullptr;
    auto* next = field ? field->GetSquare(col + 1, row) : nullptr;
    if (!square) return "null";
    json at = OnCanvas(square->transform()->position());
    // Also settles the camera: OnCanvas gives null without one, so the camera used below exists.
    if (at.is_null()) return "null";
    const Vector3 p = square->transform()->position();
    // The size is the distance on screen to the right-hand neighbour: centres at x 100 and 148
    // give 48. Where there is no neighbour, a point one world unit to the right takes its place.
    const Vector3 q = next ? next->transform()->position() : p + Vector3{1, 0, 0};
    Camera* camera = Camera::main();
    at["size"] = std::fabs(camera->WorldToScreenPoint(q).x - camera->WorldToScreenPoint(p).x);
    return at.dump();
}

std::string PageProbe::Hint() {
    auto* ai = Scripts::Core::AI::THIS;
    // FindMove runs first, and the tip and direction are read only when it reports a move.
    if (!ai || !ai->FindMove()) return "null";
    const auto* tip = ai->tipItem.Get();
    const auto* square = tip ? tip->square.Get() : nullptr;
    if (!square) return "null";
    return json{{"tip", {square->col, square->row}},
                {"direction",
                 {static_cast<int>(std::lround(ai->vDirection.x)),
                  static_cast<int>(std::lround(ai->vDirection.y))}}}
        .dump();
}

}  // namespace Toffola::Web
