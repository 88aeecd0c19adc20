#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/Target.h"

namespace Toffola::Scripts::TargetScripts {

// The table from a target kind's name, as levels store it, to its constructor. The targets
// module fills it at start-up (TargetRegistry): a kind with a class of its own registers that
// class, a square kind with a target in its record the generic obstacle target. Copying a level
// creates its target object by name from here.
class TargetKinds {
  public:
    using Constructor = std::function<std::unique_ptr<Target>()>;

    // Sets the constructor of the kind `name`, replacing one set before.
    static void Register(const std::string& name, Constructor constructor);

    // A new target of the kind `name`, or nullptr when no such kind has a constructor.
    static std::unique_ptr<Target> Create(std::string_view name);

    // The kind has a constructor.
    static bool IsKind(std::string_view name);
    // The kinds that have a constructor, by name.
    static std::vector<std::string> Names();
};

}  // namespace Toffola::Scripts::TargetScripts
