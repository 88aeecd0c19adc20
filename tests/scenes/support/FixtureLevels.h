#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Toffola::Testing {

// A copy of the shipped resources under `root` whose only levels are the fixture files named
// (tests/scenes/fixtures/), in order as Level_1, Level_2, ...; made the resource root.
void UseFixtureLevels(const std::filesystem::path& root, const std::vector<std::string>& files);

}  // namespace Toffola::Testing
