#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/FieldData.h"
#include "board/LIMIT.h"
#include "board/SubTargetContainer.h"
#include "board/Target.h"
#include "board/TargetContainer.h"
#include "board/TargetEditorScriptable.h"

namespace Toffola::Scripts::Level {

// A level: its limits, star thresholds, target and fields. The stored level is never changed;
// a level run plays on its own copy (DeepCopyForPlay).
class LevelData {
  public:
    // The level most recently loaded by LoadingManager::LoadlLevel.
    static std::shared_ptr<LevelData> THIS;

    explicit LevelData(int level = 1);

    std::string Name;
    int levelNum = 1;
    std::int32_t hashCode = FieldData::NewHashCode();
    std::vector<FieldData> fields;
    std::optional<TargetContainer> target;
    std::shared_ptr<TargetScripts::Target> targetObject;
    int targetIndex = 0;
    LIMIT limitType = LIMIT::MOVES;
    std::vector<int> ingrCountTarget = {0, 0};
    int limit = 25;
    int colorLimit = 5;
    int star1 = 100;
    int star2 = 300;
    int star3 = 500;
    bool enableMarmalade = false;
    int selectedTutorial = 0;
    int currentSublevelIndex = 0;
    std::shared_ptr<const TargetEditorScriptable> targetEditorObject;
    std::vector<TargetContainer> targetEditorArray;
    // Shared with the target object's list, as the target counts on the same entries.
    std::vector<std::shared_ptr<SubTargetContainer>> subTargetsContainers;

    // Rows and columns of the field in play.
    int maxRows() const;
    void maxRows(int rows);
    int maxCols() const;
    void maxCols(int cols);

    // The field in play, or nullptr when the level has no such field.
    FieldData* GetField();
    const FieldData* GetField() const;
    // Makes field `index` the one in play and returns it (nullptr when out of range).
    FieldData* GetField(int index);

    // The cell (row, col) of the field in play; the vector form takes (column, row).
    SquareBlocks* GetBlock(int row, int col);
    SquareBlocks* GetBlock(IntVector2 vec) { return GetBlock(vec.y, vec.x); }

    // A copy renumbered as `level`, with copied fields and sub-targets and a new target object.
    // Fails (nullptr, error logged) when the target kind is unknown or missing from a non-empty
    // catalogue.
    std::shared_ptr<LevelData> DeepCopy(int level) const;
    // The copy a level run plays on: only the sub-targets with a count above 0 take part, each
    // remembering its index in the stored list in `color`.
    std::shared_ptr<LevelData> DeepCopyForPlay(int level) const;

    // Loads the target catalogue "Levels/TargetEditorScriptable".
    void LoadTargetObject();
    // Uses `catalogue` as this level's target catalogue (the loaded one, or an authored one).
    void SetTargetCatalogue(std::shared_ptr<const TargetEditorScriptable> catalogue);
    // Hands the sub-targets to the target object and initialises it. With `report` (the level is
    // prepared for play) what the record lacks is logged as a warning: no star thresholds, no
    // target, or no sub-target for a kind that collects something. The stored record a play copy
    // is made from is initialised without it, so each problem is logged once.
    void InitTargetObjects(bool report = true);
    TargetScripts::Target* GetTargetObject() const { return targetObject.get(); }

    // The sprite names of the sub-targets' icons for the target panel: the sprite of every
    // template with a sprite renderer, then of every layer of every layered template, then every
    // stored icon; each name once, first occurrence kept.
    std::vector<std::string> GetTargetSprites() const;
    // The same for the menu icon, with only the first layer of a layered template.
    std::vector<std::string> GetTargetSpriteTemplate() const;

    std::vector<std::string> GetTargetsNames() const;
    std::vector<std::string> GetSubTargetNames() const;
    // Every sub-target's count followed by "/", in list order.
    std::string GetSaveString() const;

    // Authoring: choose target kind `index` of the catalogue and rebuild the sub-target list.
    void SetTarget(int index);
    int GetTargetIndex() const { return targetIndex; }
    void SetTargetFromArray();
    void AddNewField();
    void RemoveField();

    // Counts a square's new layer of kind `type` for the target when the kind is what the
    // target collects; `layer` is the layer's square object, marked by the target.
    void SetSquareTarget(Blocks::Square& layer, SquareTypes type);
    // Lets the target mark a newly coloured item that counts for it.
    void SetItemTarget(Items::Item& item);

  private:
    bool CreateTargetObject();
    std::vector<std::string> TargetSprites(bool firstLayerOnly) const;
};

}  // namespace Toffola::Scripts::Level
