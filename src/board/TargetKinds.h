#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "board/Target.h"

namespace Toffola::Scripts::TargetScripts {

// The explicit table from a target kind's name, as levels store it, to its constructor.
// The table lists the six kinds; the targets module fills their constructors at start-up
// (Register), so that copying a level can create its target object by name.
class TargetKinds {
  public:
    using Constructor = std::unique_ptr<Target> (*)();

    static constexpr std::array<std::string_view, 6> Names{
        "CollectItems", "Ingredients", "JellyBlock", "SolidBlock", "Stars", "SugarSquare"};

    // Fills the constructor of a listed kind; false for a name that is not a kind.
    static bool Register(std::string_view name, Constructor constructor);

    // A new target of the kind `name`, or nullptr when no such kind has a constructor.
    static std::unique_ptr<Target> Create(std::string_view name);

    static bool IsKind(std::string_view name);

  private:
    static std::array<Constructor, Names.size()>& Table();
};

}  // namespace Toffola::Scripts::TargetScripts
