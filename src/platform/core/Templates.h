#pragma once

#include <functional>
#include <string>

namespace Toffola::Platform {

class GameObject;

// Templates (prefabs) of the current engine: factories registered by resource path
// ("Blocks/SolidBlock", "Prefabs/Effects/Replace", "Item", ...).
class Templates {
  public:
    // Builds the template's tree under `parent` (a scene root when null) and returns its root.
    using Factory = std::function<GameObject*(GameObject* parent)>;

    // Registering a path again replaces its factory.
    static void Register(const std::string& path, Factory factory);
    static bool Has(const std::string& path);
    // A fresh tree from the template, built inside a construction scope (Awake/OnEnable run
    // when it is complete). The root is named after the template (the path's last part) and
    // remembers the path in templateName. Null, logging nothing, for an unknown path or a
    // factory that built nothing.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    // The template's name: the path's last part ("Blocks/SolidBlock" -> "SolidBlock").
    static std::string NameOf(const std::string& path);
};

}  // namespace Toffola::Platform
