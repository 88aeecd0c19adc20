/*
 * Drives the level map from the player's frontier and the stored stars. Enabling a generated map
 * runs Reset, which refreshes the buttons, places the character and then centres the camera on it.
 * Update turns pointer input into calls on the button under the pointer, and OnLevelSelected
 * announces a chosen level and, unless confirmation is on, moves the character. Movement ends in
 * RaiseLevelReached, at once after a teleport or from the mover's callback after a walk. The
 * progress manager and the events are static and so shared between map instances.
 */
#include "progress/LevelsMap.h"

#include <algorithm>

#include "level_play/CrosssceneData.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/EventSystem.h"
#include "progress/GuestRecord.h"
#include "progress/LocalMapProgressManager.h"

namespace Toffola::Scripts::MapScripts {

using Platform::GameObject;
using Platform::Input;

std::shared_ptr<IMapProgressManager> LevelsMap::_mapProgressManager;

namespace {
int Frontier() {
    return Core::PlayerRecord::Frontier();
}
// Taps move the pointer less than this (world units); more is a drag of the map.
constexpr float kTapSlop = 0.25f;
}  // namespace

void LevelsMap::OverrideMapProgressManager(std::shared_ptr<IMapProgressManager> manager) {
    // Passing null makes the next Progress() call create the local manager again. A reference
    // obtained earlier from Progress() must not be kept across this call.
    _mapProgressManager = std::move(manager);
}

IMapProgressManager& LevelsMap::Progress() {
    if (!_mapProgressManager) _mapProgressManager = std::make_shared<LocalMapProgressManager>();
    return *_mapProgressManager;
}

void LevelsMap::Awake() {
    _instance = this;
}

void LevelsMap::OnDestroy() {
    // Another map may already have registered itself, and its pointer must survive the destruction
    // of this one.
    if (_instance == this) _instance = nullptr;
}

void LevelsMap::OnEnable() {
    if (IsGenerated) Reset();
}

const std::vector<Platform::Ref<MapLevel>>& LevelsMap::MapLevels() {
    if (!gathered_) {
        // Set before the search so that a scene without buttons is not searched again on each
        // call.
        gathered_ = true;
        std::vector<MapLevel*> found;
        for (GameObject* root : Platform::SceneManager::GetActiveScene().GetRootGameObjects())
            for (MapLevel* level : root->GetComponentsInChildren<MapLevel>(true))
                found.push_back(level);
        // Buttons sharing a Number keep the order in which they were found, so FindLevel returns
        // the first of them.
        std::stable_sort(found.begin(), found.end(), [](const MapLevel* a, const MapLevel* b) {
            return a->Number < b->Number;
        });
        for (MapLevel* level : found)
            levels_.emplace_back(level);
    }
    return levels_;
}

MapLevel* LevelsMap::FindLevel(int number) {
    for (const auto& level : MapLevels())
        if (level && level->Number == number) return level.Get();
    return nullptr;
}

void LevelsMap::OnLevelSelected(int number) {
    // Listeners hear only of levels up to the frontier: with the frontier at 7, choosing 7 raises
    // the event and choosing 8 does not.
    if (!LevelSelected.empty() && number <= Frontier()) LevelSelected.Invoke({number});
    if (!IsConfirmationEnabled) GoToLevel(number);
}

void LevelsMap::GoToLevel(int number) {
    (void)number;
    MapLevel* frontier = GetLevel(0);
    if (!frontier) return;
    if (TranslationType == MapScripts::TranslationType::Walk) {
        WalkToLevelInternal(frontier);
    } else {
        TeleportToLevelInternal(frontier, false);
        RaiseLevelReached(frontier->Number);
    }
}

bool LevelsMap::IsLevelLocked(int number) {
    // Level 1 is never locked; level 5 stays locked while level 4 has zero stars.
    return number > 1 && Progress().LoadLevelStarsCount(number - 1) == 0;
}

MapLevel* LevelsMap::GetLevel(int number) {
    (void)number;
    return FindLevel(Frontier());
}

void LevelsMap::RaiseLevelReached(int number) {
    (void)number;
    MapLevel* frontier = GetLevel(0);
    if (frontier) {
        frontier->SetEffect();
        if (!frontier->SceneName.empty()) Platform::SceneManager::LoadScene(frontier->SceneName);
    }
    // Raised even when the frontier has no button, and after the scene load has been requested.
    LevelReached.Invoke({Frontier()});
}

void LevelsMap::UpdateMapLevels() {
    // Worked out once, for the frontier, and passed to each button; only the star count differs
    // between them.
    const bool locked = IsLevelLocked(Frontier());
    for (const auto& level : MapLevels())
        if (MapLevel* button = level.Get())
            button->UpdateState(Progress().LoadLevelStarsCount(button->Number), locked);
}

void LevelsMap::PlaceCharacterToLastUnlockedLevel() {
    MapLevel* frontier = GetLevel(0);
    if (!frontier) return;  // no button for it: character and highlight stay
    frontier->SetEffect();
    if (auto* mover = WaypointsMover.Get()) mover->Teleport(frontier->PivotPosition());
    CharacterLevel = frontier;
}

void LevelsMap::TeleportToLevelInternal(MapLevel* level, bool isQuietly) {
    (void)isQuietly;  // a quiet teleport raises nothing; the loud one is followed by the caller
    level->SetEffect();
    if (auto* mover = WaypointsMover.Get()) mover->Teleport(level->PivotPosition());
    CharacterLevel = level;
}

void LevelsMap::WalkToLevelInternal(MapLevel* level) {
    level->SetEffect();
    CharacterLevel = level;
    auto* mover = WaypointsMover.Get();
    // The events are raised from the mover's callback, so without a mover neither is.
    if (!mover) return;
    const Platform::Vector3 from = CharacterLevel->PivotPosition();
    Platform::Ref<LevelsMap> self(this);
    Platform::Ref<MapLevel> target(level);
    // The walk may outlast the map or the button, so the callback holds references it can test
    // instead of raw pointers.
    mover->Move(from, level->PivotPosition(), [self, target] {
        LevelsMap* map = self.Get();
        if (!map) return;
        map->RaiseLevelReached(target ? target->Number : 0);
        map->CharacterLevel = target;
        OnLevelReached.Invoke();
    });
}

void LevelsMap::Reset() {
    UpdateMapLevels();
    PlaceCharacterToLastUnlockedLevel();
    MapLevel* frontier = GetLevel(0);
    if (frontier) {
        // The character walks only after a win and from frontier 2 on, since at level 1 there is
        // no earlier level to come from.
        if (Frontier() < 2 || !Level::CrosssceneData::win)
            TeleportToLevelInternal(frontier, true);
        else
            WalkToLevelInternal(frontier);
    }
    // Comes last because it reads the mover's position, which the steps above set.
    CentreCamera();
}

void LevelsMap::CentreCamera() {
    auto* camera = MapCamera.Get();
    const auto* mover = WaypointsMover.Get();
    if (!camera || !mover) return;
    const Platform::Vector3 at = mover->transform()->position();
    camera->SetPosition({at.x, at.y});
}

void LevelsMap::CompleteLevel(int number, int starsCount) {
    // Saved before the refresh, because UpdateMapLevels reads the stars back from the same
    // manager.
    Progress().SaveLevelStarsCount(number, starsCount);
    UpdateMapLevels();
}

void LevelsMap::ClearAllProgress() {
    // Clears only levels that have a button on the map; stars stored for other numbers remain.
    for (const auto& level : MapLevels())
        if (level) Progress().ClearLevelProgress(level->Number);
    UpdateMapLevels();
}

// --- Pointer ----------------------------------------------------------------------------------

MapLevel* LevelsMap::LevelUnderPointer() const {
    const Platform::Camera* cam = Platform::Camera::main();
    // A pointer over the interface counts as over no level, so a menu lying on the map blocks taps
    // on the buttons beneath it.
    if (!cam || Platform::EventSystem::IsPointerOverUI()) return nullptr;
    const auto world = cam->ScreenToWorldPoint(Input::mousePosition());
    Platform::Collider2D* hit = Platform::Physics2D::OverlapPoint({world.x, world.y});
    return hit ? hit->GetComponent<MapLevel>() : nullptr;
}

void LevelsMap::Update() {
    if (!IsClickEnabled) return;
    MapLevel* over = LevelUnderPointer();
    if (over != hovered_.Get()) {
        // A pressed button gets no enter or exit while held; the release below decides how its
        // press ends.
        if (MapLevel* old = hovered_.Get(); old && old != pressed_.Get()) old->OnPointerExit();
        if (over && over != pressed_.Get()) over->OnPointerEnter();
        hovered_ = over;
    }
    if (Input::GetMouseButtonDown(0) && over) {
        pressed_ = over;
        over->OnPointerDown();
    }
    if (Input::GetMouseButtonUp(0)) {
        MapLevel* pressed = pressed_.Get();
        // Cleared before the button's handler runs, so the press is already over when the handler
        // acts.
        pressed_ = nullptr;
        const auto* camera = MapCamera.Get();
        const bool tap = !camera || camera->dragDistance() < kTapSlop;
        // A press counts as a tap only if released over the same button with little dragging: a
        // drag of 0.1 selects the level, one of 0.3 merely ends the press through OnPointerExit.
        if (pressed && pressed == over && tap)
            pressed->OnPointerUp();
        else if (pressed)
            pressed->OnPointerExit();
    }
}

}  // namespace Toffola::Scripts::MapScripts
