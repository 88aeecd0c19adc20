// Level records come from files players and level authors can edit: any text must be refused
// with problems or read into a level, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/LevelRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Toffola::Scripts::Level;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<LevelProblem> problems;
    auto level = LevelRecord::FromText(text, 1, problems);
    if (level) {
        // What was read must write back and read again without problems.
        std::vector<LevelProblem> again;
        if (!LevelRecord::FromJson(LevelRecord::ToJson(*level), 1, again)) __builtin_trap();
    }
    return 0;
}
