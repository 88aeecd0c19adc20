#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "progress/IMapProgressManager.h"
#include "progress/LevelReachedEventArgs.h"
#include "progress/MapCamera.h"
#include "progress/MapLevel.h"
#include "progress/WaypointsMover.h"

namespace Toffola::Scripts::MapScripts {

enum class TranslationType { Teleportation = 0, Walk = 1 };
enum class StarsType { Separated = 0, Solid = 1 };

// The level map: one button per level along a path, the character at the frontier (the record's
// Deaths), stars from the key-value store. Everything is read again each time the map is
// enabled; the map keeps no progress of its own. Taps on open levels raise LevelSelected.
class LevelsMap : public Platform::Behaviour {
  public:
    static inline LevelsMap* _instance = nullptr;
    static std::shared_ptr<IMapProgressManager> _mapProgressManager;
    static inline Platform::Event<const LevelReachedEventArgs&> LevelSelected;
    static inline Platform::Event<const LevelReachedEventArgs&> LevelReached;
    static inline Platform::Event<> OnLevelReached;

    bool IsGenerated = false;
    int Count = 0;
    Platform::Ref<MapScripts::WaypointsMover> WaypointsMover;
    Platform::Ref<MapLevel> CharacterLevel;
    MapScripts::TranslationType TranslationType = MapScripts::TranslationType::Walk;
    int stars = 0;
    bool StarsEnabled = true;
    MapScripts::StarsType StarsType = MapScripts::StarsType::Separated;
    bool ScrollingEnabled = true;
    Platform::Ref<MapScripts::MapCamera> MapCamera;
    bool IsClickEnabled = true;
    bool IsConfirmationEnabled = false;

    static void OverrideMapProgressManager(std::shared_ptr<IMapProgressManager> manager);
    static IMapProgressManager& Progress();

    // The level buttons, ordered by Number (gathered from the scene on first use).
    const std::vector<Platform::Ref<MapLevel>>& MapLevels();
    MapLevel* FindLevel(int number);

    void OnLevelSelected(int number);
    void GoToLevel(int number);
    bool IsLevelLocked(int number);
    // The frontier's button, or none; the argument is not used.
    MapLevel* GetLevel(int number);
    void RaiseLevelReached(int number);
    void UpdateMapLevels();
    void PlaceCharacterToLastUnlockedLevel();
    void Reset();
    void CompleteLevel(int number, int starsCount = 1);
    void ClearAllProgress();
    void SetStarsEnabled(bool enabled) { StarsEnabled = enabled; }
    void SetStarsType(MapScripts::StarsType type) { StarsType = type; }
    bool IsStarsEnabled() const { return StarsEnabled; }
    bool GetIsClickEnabled() const { return IsClickEnabled; }
    bool GetIsConfirmationEnabled() const { return IsConfirmationEnabled; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void TeleportToLevelInternal(MapLevel* level, bool isQuietly);
    void WalkToLevelInternal(MapLevel* level);
    void CentreCamera();
    MapLevel* LevelUnderPointer() const;

    std::vector<Platform::Ref<MapLevel>> levels_;
    bool gathered_ = false;
    Platform::Ref<MapLevel> hovered_;
    Platform::Ref<MapLevel> pressed_;
};

}  // namespace Toffola::Scripts::MapScripts
