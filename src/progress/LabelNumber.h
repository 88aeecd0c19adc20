#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

// Prices and amounts the menus read back from their labels.
class LabelNumber {
  public:
    // The label's text as a whole number (surrounding blanks and a leading "x" allowed); none,
    // with a warning naming `what`, for a missing label or a text that is not one.
    static std::optional<int> Read(const Platform::Ref<Platform::Text>& label,
                                   const std::string& what);
    static std::optional<int> Parse(std::string text);
};

}  // namespace Toffola::Scripts::GUI
