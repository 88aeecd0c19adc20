#pragma once

#include <algorithm>
#include <string>
#include <utility>

namespace Toffola::Scripts::Level {

// One thing to collect in a level and how many of it are still required.
struct SubTargetContainer {
    std::string targetTemplate;  // template path: "Item", an ingredient, "Blocks/SolidBlock", ...
    int count = 0;
    int preCount = 0;         // running copy of count, less the flights still in the air
    std::string extraObject;  // the icon sprite's name, empty for none
    int color = 0;            // index of the entry in the stored list, set for play

    SubTargetContainer() = default;
    SubTargetContainer(std::string templatePath, int n, std::string extra)
        : targetTemplate(std::move(templatePath)),
          count(n),
          preCount(n),
          extraObject(std::move(extra)) {}

    void changeCount(int i) {
        count = std::max(count + i, 0);
        preCount = count;
    }
    int GetCount() const { return count; }
    void SetCount(int i) { count = i; }
    SubTargetContainer DeepCopy() const { return *this; }
};

}  // namespace Toffola::Scripts::Level
