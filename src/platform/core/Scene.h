#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Toffola::Platform {

class GameObject;

// A loaded scene: a name and the root objects it owns.
class Scene {
  public:
    Scene(std::string sceneName, int index);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string name;
    const int buildIndex;  // order of registration; -1 for scenes not registered

    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Toffola::Platform
