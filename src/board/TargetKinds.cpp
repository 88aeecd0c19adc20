/*
 * Keeps a process-wide map from kind names to constructors, in which a name stored with an empty
 * constructor counts as unknown.
 */
#include "board/TargetKinds.h"

#include <map>

namespace Toffola::Scripts::TargetScripts {

namespace {

// Being a function-local static, the map is built on first use, so Register also works during
// static initialisation; std::less<> lets find take a string_view directly.
std::map<std::string, TargetKinds::Constructor, std::less<>>& Table() {
    static std::map<std::string, TargetKinds::Constructor, std::less<>> table;
    return table;
}

}  // namespace

void TargetKinds::Register(const std::string& name, Constructor constructor) {
    Table()[name] = std::move(constructor);
}

std::unique_ptr<Target> TargetKinds::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() || !it->second ? nullptr : it->second();
}

bool TargetKinds::IsKind(std::string_view name) {
    auto it = Table().find(name);
    return it != Table().end() && it->second;
}

std::vector<std::string> TargetKinds::Names() {
    std::vector<std::string> names;
    for (const auto& [name, constructor] : Table())
        if (constructor) names.push_back(name);
    return names;
}

}  // namespace Toffola::Scripts::TargetScripts
