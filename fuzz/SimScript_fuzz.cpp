// Simulator scripts are files anyone hands to `toffola sim`: any text must be read into commands
// or refused with a line number, never crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Toffola::App::SimScript;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto script = SimScript::Parse(in, "fuzz.sim", error);
    if (!script) {
        if (error.rfind("fuzz.sim:", 0) != 0) __builtin_trap();  // a refusal names its line
        return 0;
    }
    script->FirstMisfit(9, 9, 6);
    script->FirstMisfit(1, 1, 1);
    return 0;
}
