// Loading a 9 x 9 level record with layers and building its field (squares, layers, fall graph,
// first items), as a level start does for each field.
#include <benchmark/benchmark.h>

#include "board/BlockTemplates.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/LevelRecord.h"
#include "board/Square.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Resources.h"

namespace {

using namespace Toffola;

// Level 17 of the shipped levels: two layers of sugar under three rows, solid blocks over them.
const char* kLevel = "Levels/Level_17";

void BM_LoadAndBuildField(benchmark::State& state) {
    Platform::Engine engine;
    Scripts::Blocks::BlockTemplates::Register();
    Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    auto context = std::make_shared<Scripts::Level::LevelContext>();
    context->genItem = [](Scripts::Blocks::Square& square, bool, Scripts::Items::ItemsTypes type,
                          int color) -> Scripts::Items::Item* {
        auto* go = Platform::GameObject::Create("item", nullptr);
        auto* item = go->AddComponent<Scripts::Items::Item>();
        item->SetCurrentType(type);
        item->AssignColor(color);
        item->SetSquare(&square);
        square.SetItem(item);
        return item;
    };
    for (auto _ : state) {
        auto text = Platform::Resources::LoadText(kLevel);
        std::vector<Scripts::Level::LevelProblem> problems;
        auto level = Scripts::Level::LevelRecord::FromText(text.value_or(""), 17, problems);
        if (!level) {
            state.SkipWithError("level record did not load");
            break;
        }
        auto* go = Platform::GameObject::Create("Field", nullptr);
        auto* field = go->AddComponent<Scripts::Level::FieldBoard>();
        field->context = context;
        field->fieldData = level->fields[0];
        field->CreateField();
        benchmark::DoNotOptimize(field->squaresArray.data());
        state.PauseTiming();
        for (auto* item : field->GetItems())
            Platform::Object::DestroyImmediate(item->gameObject());
        Platform::Object::DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndBuildField)->Unit(benchmark::kMicrosecond);

// The record alone: reading the file and the JSON into a level.
void BM_LoadLevelRecord(benchmark::State& state) {
    Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    for (auto _ : state) {
        auto text = Platform::Resources::LoadText(kLevel);
        std::vector<Scripts::Level::LevelProblem> problems;
        auto level = Scripts::Level::LevelRecord::FromText(text.value_or(""), 17, problems);
        benchmark::DoNotOptimize(level.get());
    }
}
BENCHMARK(BM_LoadLevelRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
