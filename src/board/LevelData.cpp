/*
 * Keeps a level's limits, target and fields, and makes the separate copy that a run plays on.
 * DeepCopyForPlay builds on DeepCopy, which reloads the target catalogue, looks the stored target
 * up by name and creates a new target object. A later InitTargetObjects call hands that object the
 * same sub-target entries the level holds, so a count changed on one side is seen on the other.
 * Access to cells and sizes goes through currentSublevelIndex, which selects the one field in
 * play. SetTarget rebuilds the target and its sub-targets for authoring.
 */
#include "board/LevelData.h"

#include <algorithm>

#include "board/BlockKinds.h"
#include "board/BoardServices.h"
#include "board/LayeredBlock.h"
#include "board/TargetKinds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/draw/SpriteRenderer.h"

namespace Toffola::Scripts::Level {

std::shared_ptr<LevelData> LevelData::THIS;

LevelData::LevelData(int level) : Name("Level " + std::to_string(level)), levelNum(level) {}

int LevelData::maxRows() const {
    const auto* f = GetField();
    return f ? f->maxRows : 0;
}

// Changes only the stored number: levelSquares is not resized here, and without a field in play
// the call does nothing.
void LevelData::maxRows(int rows) {
    if (auto* f = GetField()) f->maxRows = rows;
}

int LevelData::maxCols() const {
    const auto* f = GetField();
    return f ? f->maxCols : 0;
}

void LevelData::maxCols(int cols) {
    if (auto* f = GetField()) f->maxCols = cols;
}

// Reuses the range check of the const overload. Casting const away is legal because this overload
// is only reached through a non-const level.
FieldData* LevelData::GetField() {
    return const_cast<FieldData*>(std::as_const(*this).GetField());
}

const FieldData* LevelData::GetField() const {
    if (currentSublevelIndex < 0 || currentSublevelIndex >= static_cast<int>(fields.size()))
        return nullptr;
    return &fields[static_cast<std::size_t>(currentSublevelIndex)];
}

// The index is stored before it is checked. With two fields, GetField(2) returns nullptr, and
// GetBlock, maxRows and maxCols then find no field until a valid index is set.
FieldData* LevelData::GetField(int index) {
    currentSublevelIndex = index;
    return GetField();
}

SquareBlocks* LevelData::GetBlock(int row, int col) {
    auto* f = GetField();
    return f ? f->GetCell(row, col) : nullptr;
}

// Replaces the target object even when creation fails, so a false result leaves targetObject null
// rather than holding the earlier one.
bool LevelData::CreateTargetObject() {
    std::string name = target ? target->name : std::string{};
    targetObject = TargetScripts::TargetKinds::Create(name);
    return targetObject != nullptr;
}

std::shared_ptr<LevelData> LevelData::DeepCopy(int level) const {
    // This member-wise copy still shares the sub-target entries and the target object with the
    // stored level. Both are replaced below before the copy is returned; otherwise counting during
    // play would change the stored record.
    auto copy = std::make_shared<LevelData>(*this);
    copy->LoadTargetObject();
    copy->levelNum = level;
    copy->hashCode = FieldData::NewHashCode();
    copy->Name = "Level " + std::to_string(level);
    copy->fields.clear();
    copy->fields.reserve(fields.size());
    for (const auto& f : fields)
        copy->fields.push_back(f.DeepCopy());

    const std::string name = target ? target->name : std::string{};
    // A record that names no target is played without one (it can only end by its limit); the
    // play copy reports it when it is prepared.
    if (name.empty()) {
        copy->target.reset();
        copy->targetObject.reset();
        copy->subTargetsContainers.clear();
        for (const auto& s : subTargetsContainers)
            copy->subTargetsContainers.push_back(
                std::make_shared<SubTargetContainer>(s->DeepCopy()));
        return copy;
    }
    // The first catalogue entry of the same name replaces the stored target and brings its
    // templates with it, as a record read from JSON holds only the name. With an empty catalogue
    // the stored target stays, and only creating the target object can still fail.
    if (!copy->targetEditorArray.empty()) {
        copy->target.reset();
        for (const auto& entry : copy->targetEditorArray) {
            if (entry.name == name) {
                copy->target = entry;
                break;
            }
        }
        if (!copy->target) {
            Core::BoardServices::LogError("Level " + std::to_string(level) + ": target \"" + name +
                                          "\" is not in the target catalogue");
            return nullptr;
        }
    }
    copy->subTargetsContainers.clear();
    for (const auto& s : subTargetsContainers)
        copy->subTargetsContainers.push_back(std::make_shared<SubTargetContainer>(s->DeepCopy()));
    copy->targetObject.reset();
    if (!copy->CreateTargetObject()) {
        Core::BoardServices::LogError("Check the target name or create class " + name);
        return nullptr;
    }
    return copy;
}

std::shared_ptr<LevelData> LevelData::DeepCopyForPlay(int level) const {
    auto copy = DeepCopy(level);
    if (!copy) return nullptr;
    // Drops the full list made by DeepCopy and rebuilds it from the stored one, because the index
    // in that list is needed. Counts 5, 0, 3 give two played entries, with color 0 and 2.
    copy->subTargetsContainers.clear();
    for (std::size_t i = 0; i < subTargetsContainers.size(); ++i) {
        auto& entry = *subTargetsContainers[i];
        entry.color = static_cast<int>(i);
        if (entry.count > 0) {
            auto played = std::make_shared<SubTargetContainer>(entry.DeepCopy());
            played->color = static_cast<int>(i);
            copy->subTargetsContainers.push_back(std::move(played));
        }
    }
    return copy;
}

void LevelData::LoadTargetObject() {
    auto catalogue = TargetEditorScriptable::Load();
    if (!catalogue) {
        SetTargetCatalogue(nullptr);
        return;
    }
    SetTargetCatalogue(std::make_shared<const TargetEditorScriptable>(std::move(*catalogue)));
}

// Sets the shared catalogue and the level's own array of its entries together, so that the two
// agree. A null catalogue empties the array.
void LevelData::SetTargetCatalogue(std::shared_ptr<const TargetEditorScriptable> catalogue) {
    targetEditorObject = std::move(catalogue);
    targetEditorArray =
        targetEditorObject ? targetEditorObject->targets : std::vector<TargetContainer>{};
}

void LevelData::InitTargetObjects(bool report) {
    auto warn = [&](const std::string& text) {
        if (report) Core::BoardServices::LogWarning(text);
    };
    const std::string level = "Level " + std::to_string(levelNum);
    if (star1 <= 0 && star2 <= 0 && star3 <= 0) warn(level + " has no star thresholds");
    if (!targetObject) {
        warn(level + " has no target");
        return;
    }
    // Copies the list of shared pointers, not the entries, so the target object and the level
    // count on the same objects. Rebuilding subTargetsContainers later does not reach the target
    // object until this runs again.
    targetObject->subTargetContainers = subTargetsContainers;
    // A kind whose catalogue entry lists nothing to collect (the score target) needs no list.
    const bool collectsNothing = target && target->templates.empty() && targetEditorObject;
    // An empty list ends the call before InitTarget unless the catalogue says that the kind
    // collects nothing. Without a loaded catalogue that cannot be known, so an empty list ends it
    // then too.
    if (targetObject->subTargetContainers.empty() && !collectsNothing) {
        warn("set " + (target ? target->name : std::string{}) + " more than 0");
        return;
    }
    targetObject->InitTarget();
}

namespace {

// The sprite name of a template's own sprite renderer, "" when it has none.
std::string TemplateSprite(const std::string& path) {
    // A template's sprite can only be read from an instance, so a temporary one is made. The name
    // is copied out before the instance is destroyed at once, which keeps it from staying in the
    // scene.
    auto* probe = Platform::Templates::Instantiate(path);
    if (!probe) return "";
    auto* renderer = probe->GetComponent<Platform::SpriteRenderer>();
    std::string name = renderer && renderer->sprite ? renderer->sprite->name() : "";
    Platform::Object::DestroyImmediate(probe);
    return name;
}

// Works like TemplateSprite: the list is copied from a temporary instance before that is
// destroyed. A template without a LayeredBlock gives an empty list.
std::vector<std::string> LayerTemplates(const std::string& path) {
    auto* probe = Platform::Templates::Instantiate(path);
    if (!probe) return {};
    auto* layered = probe->GetComponent<Blocks::LayeredBlock>();
    auto layers = layered ? layered->layers : std::vector<std::string>{};
    Platform::Object::DestroyImmediate(probe);
    return layers;
}

}  // namespace

// Three passes over the sub-targets fix the order: own sprites, layer sprites, stored icons. Empty
// names are skipped, and a name found by an earlier pass keeps its earlier place.
std::vector<std::string> LevelData::TargetSprites(bool firstLayerOnly) const {
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const auto& s : subTargetsContainers)
        add(TemplateSprite(s->targetTemplate));
    for (const auto& s : subTargetsContainers) {
        auto layers = LayerTemplates(s->targetTemplate);
        // Only a longer list is cut. Resizing an empty one would add an empty template path.
        if (firstLayerOnly && layers.size() > 1) layers.resize(1);
        for (const auto& layer : layers)
            add(TemplateSprite(layer));
    }
    for (const auto& s : subTargetsContainers)
        add(s->extraObject);
    return names;
}

std::vector<std::string> LevelData::GetTargetSprites() const {
    return TargetSprites(false);
}

std::vector<std::string> LevelData::GetTargetSpriteTemplate() const {
    return TargetSprites(true);
}

std::vector<std::string> LevelData::GetTargetsNames() const {
    std::vector<std::string> names;
    for (const auto& t : targetEditorArray)
        names.push_back(t.name);
    return names;
}

// Template names are not made unique: a target collecting items of five colours gives "Item" five
// times.
std::vector<std::string> LevelData::GetSubTargetNames() const {
    std::vector<std::string> names;
    for (const auto& s : subTargetsContainers)
        names.push_back(s->targetTemplate);
    return names;
}

// Counts 3, 0 and 12 give "3/0/12/"; a level without sub-targets gives an empty text.
std::string LevelData::GetSaveString() const {
    std::string text;
    for (const auto& s : subTargetsContainers)
        text += std::to_string(s->count) + "/";
    return text;
}

// The sub-target list is cleared first, so it stays empty when there is no catalogue, the index is
// past its end or the target object cannot be created. A negative index selects entry 0.
void LevelData::SetTarget(int index) {
    if (targetEditorArray.empty()) LoadTargetObject();
    subTargetsContainers.clear();
    if (targetEditorArray.empty()) return;
    auto i = static_cast<std::size_t>(std::max(index, 0));
    if (i >= targetEditorArray.size()) return;
    target = targetEditorArray[i];
    targetIndex = static_cast<int>(i);
    if (!CreateTargetObject()) {
        Core::BoardServices::LogError("Check the target name or create class " + target->name);
        return;
    }
    Core::BoardServices::Log("create target " + target->name);
    // A single item template collects one entry per colour the level uses; otherwise one entry
    // per template.
    if (target->templates.size() == 1 && target->templates.front() == "Item") {
        // With colorLimit 5 this adds five "Item" entries with icons item_0 to item_4, each with
        // count 0 for the author to fill in.
        for (int c = 0; c < colorLimit; ++c)
            subTargetsContainers.push_back(
                std::make_shared<SubTargetContainer>("Item", 0, "item_" + std::to_string(c)));
    } else {
        for (const auto& t : target->templates)
            subTargetsContainers.push_back(std::make_shared<SubTargetContainer>(t, 0, ""));
    }
}

void LevelData::SetTargetFromArray() {
    SetTarget(targetIndex);
}

void LevelData::AddNewField() {
    FieldData f;
    f.maxRows = 9;
    f.maxCols = 9;
    fields.push_back(std::move(f));
}

// Drops the last field without touching currentSublevelIndex. If that was the field in play,
// GetField returns nullptr afterwards.
void LevelData::RemoveField() {
    if (!fields.empty()) fields.pop_back();
}

// Matches by part of a name, in two steps: the kind's name must contain the target's name, and a
// sub-target's template must contain the kind's name. Only the first matching entry is counted, so
// one layer never counts twice. A kind that passes the first step but has no entry is logged as an
// error.
void LevelData::SetSquareTarget(Blocks::Square& layer, SquareTypes type) {
    if (!target || !targetObject || target->name.empty()) return;
    const std::string& typeName = Blocks::BlockKinds::Of(type).name;
    if (typeName.empty() || typeName.find(target->name) == std::string::npos) return;
    for (auto& s : subTargetsContainers) {
        if (s->targetTemplate.find(typeName) != std::string::npos) {
            s->changeCount(1);
            targetObject->MarkCounted(layer);
            return;
        }
    }
    Core::BoardServices::LogError("Check Target Editor for " + typeName);
}

void LevelData::SetItemTarget(Items::Item& item) {
    if (targetObject) targetObject->SetItemTarget(item);
}

}  // namespace Toffola::Scripts::Level
