// scenes.hpp: scenes and templates, both functions registered by name. A scene builder makes
// a scene's objects; a template builder fills one new object (and may add children).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/signal.hpp"

namespace engine {

class SceneObject;

class Scenes {
  public:
    using Builder = std::function<void()>;
    // The build index is the order of first registration (0, 1, ...). Registering a name
    // again replaces its builder and keeps its index.
    static void Register(const std::string& name, Builder build);
    static bool Has(const std::string& name);
    static int BuildIndexOf(const std::string& name);  // -1 when unknown
    static int Count();

    // Replaces the active scene at the end of the frame: every object not marked to survive
    // is destroyed, the builder runs, then Loaded() is raised. An unknown scene is logged as
    // an error and nothing happens. The last request of a frame wins.
    static void Load(const std::string& name);
    static void Load(int buildIndex);

    static const std::string& ActiveName();
    static int ActiveIndex();  // -1 before the first load
    // Raised after each load with the new scene's name.
    static Signal<const std::string&>& Loaded();
};

class Templates {
  public:
    using Builder = std::function<void(SceneObject&)>;
    static void Register(const std::string& name, Builder build);
    static bool Has(const std::string& name);
    // A new object named `name`, filled by the template, placed at world `position` under
    // `parent`. Its components' Awake runs after all of that. Unknown names log an error
    // and return nullptr.
    static SceneObject* Instantiate(const std::string& name, glm::vec3 position,
                                    SceneObject* parent = nullptr);
};

}  // namespace engine
