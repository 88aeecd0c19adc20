#pragma once

#include <string>
#include <vector>

namespace Toffola::Scripts::Level {

// One target kind, as a level stores it and as the target catalogue lists it.
struct TargetContainer {
    std::string name;  // the kind's name: "CollectItems", "Ingredients", "Stars", ...
    std::string Description;
    int descriptionLocalizationRefrence = 0;
    std::string FailedDescription;
    int failedLocalizationRefrence = 0;
    std::vector<std::string> templates;  // template paths of the things to collect

    const std::string& GetDescription() const { return Description; }
    const std::string& GetFailedDescription() const { return FailedDescription; }
    TargetContainer DeepCopy() const { return *this; }
};

}  // namespace Toffola::Scripts::Level
