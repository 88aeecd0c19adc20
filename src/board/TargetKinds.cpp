#include "board/TargetKinds.h"

#include <algorithm>

namespace Toffola::Scripts::TargetScripts {

namespace {

std::size_t IndexOf(std::string_view name) {
    auto it = std::find(TargetKinds::Names.begin(), TargetKinds::Names.end(), name);
    return static_cast<std::size_t>(it - TargetKinds::Names.begin());
}

}  // namespace

std::array<TargetKinds::Constructor, TargetKinds::Names.size()>& TargetKinds::Table() {
    static std::array<Constructor, Names.size()> table{};
    return table;
}

bool TargetKinds::Register(std::string_view name, Constructor constructor) {
    auto i = IndexOf(name);
    if (i >= Names.size()) return false;
    Table()[i] = constructor;
    return true;
}

std::unique_ptr<Target> TargetKinds::Create(std::string_view name) {
    auto i = IndexOf(name);
    if (i >= Names.size() || Table()[i] == nullptr) return nullptr;
    return Table()[i]();
}

bool TargetKinds::IsKind(std::string_view name) {
    return IndexOf(name) < Names.size();
}

}  // namespace Toffola::Scripts::TargetScripts
