#pragma once

#include <functional>
#include <string>

namespace Toffola::Platform {

class Scene;

// Scenes of the current engine, built by code. A builder creates the scene's objects; it runs
// inside a construction scope, so Awake/OnEnable of what it builds run when it returns.
class SceneManager {
  public:
    using Builder = std::function<void()>;

    // Registering a name again replaces its builder.
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Takes effect at the end of the frame (cleanup phase): every root not kept by
    // DontDestroyOnLoad is destroyed (OnDisable/OnDestroy run), then the builder runs. A later
    // request in the same frame wins. An unknown name is logged as an error and changes nothing.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
    // Called after each load with the new scene.
    static int AddSceneLoaded(std::function<void(Scene&)> fn);
    static void RemoveSceneLoaded(int id);
};

}  // namespace Toffola::Platform
