/*
 * Builds a resource folder out of shipped data and chosen fixture levels, then makes the resource
 * store read from it. Copying comes first and the switch last, so the store is never pointed at a
 * half-filled folder.
 */
#include "tests/scenes/support/FixtureLevels.h"

#include "platform/storage/Resources.h"

namespace Toffola::Testing {

namespace fs = std::filesystem;

void UseFixtureLevels(const fs::path& root, const std::vector<std::string>& files) {
    const fs::path shipped = fs::path(TOFFOLA_SOURCE_DIR) / "Resources";
    const fs::path fixtures = fs::path(TOFFOLA_SOURCE_DIR) / "tests/scenes/fixtures";
    fs::create_directories(root / "Levels");
    // Copies: the resource store refuses what lies outside its folder.
    for (const char* folder : {"Items", "Settings", "Localization", "Blocks"})
        if (fs::exists(shipped / folder))
            fs::copy(shipped / folder, root / folder, fs::copy_options::recursive);
    // Copying throws if the target exists, so a root serves one call only.
    fs::copy_file(shipped / "Levels/TargetEditorScriptable.json",
                  root / "Levels/TargetEditorScriptable.json");
    // Numbering starts at 1: files[0] becomes Level_1.json.
    for (std::size_t i = 0; i < files.size(); ++i)
        fs::copy_file(fixtures / files[i],
                      root / ("Levels/Level_" + std::to_string(i + 1) + ".json"));
    Platform::Resources::SetRoot(root);
}

}  // namespace Toffola::Testing
