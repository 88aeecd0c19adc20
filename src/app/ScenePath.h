#pragma once

#include <string>
#include <vector>

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::App {

// Objects found the way the simulator's UI commands name them: object names joined by "/",
// matched at the end of the chain of parents, so a path may start anywhere in the scene.
class ScenePath {
  public:
    // The first active match in the loaded scenes, searched depth first from the first root;
    // none when nothing matches.
    static Platform::GameObject* Find(const std::string& path);
    // The names of the active objects with that tag, in scene order.
    static std::vector<std::string> ActiveTagged(const std::string& tag);
};

}  // namespace Toffola::App
