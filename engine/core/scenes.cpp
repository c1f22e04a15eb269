// scenes.cpp: the scene and template registries (process-wide) and load requests.
#include "engine/core/scenes.hpp"

#include <map>
#include <vector>

#include "engine/core/engine_state.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
struct SceneEntry {
    std::string name;
    Scenes::Builder build;
};
// Built on first use, so scenes can be registered from static initialisers in other source files
// whatever their order. A scene's position in the list is its build index, so entries are not
// removed or reordered.
std::vector<SceneEntry>& SceneList() {
    static std::vector<SceneEntry> list;
    return list;
}
std::map<std::string, Templates::Builder, std::less<>>& TemplateMap() {
    static std::map<std::string, Templates::Builder, std::less<>> map;
    return map;
}
}  // namespace

void detail::RunSceneBuilder(const std::string& name) {
    for (auto& e : SceneList())
        if (e.name == name) {
            auto build = e.build;  // the builder may register scenes
            if (build) build();
            return;
        }
}

void Scenes::Register(const std::string& name, Builder build) {
    for (auto& e : SceneList())
        if (e.name == name) {
            e.build = std::move(build);
            return;
        }
    SceneList().push_back({name, std::move(build)});
}

bool Scenes::Has(const std::string& name) {
    return BuildIndexOf(name) >= 0;
}

int Scenes::BuildIndexOf(const std::string& name) {
    auto& list = SceneList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

int Scenes::Count() {
    return static_cast<int>(SceneList().size());
}

void Scenes::Load(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Unknown scene '" + name + "'");
        return;
    }
    EngineState& s = State();
    // Only records the request, so the calling code keeps running in the current scene. A second
    // call overwrites the name.
    s.requestedScene = name;
    s.loadRequested = true;
}

void Scenes::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count()) {
        Log::Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    Load(SceneList()[static_cast<std::size_t>(buildIndex)].name);
}

const std::string& Scenes::ActiveName() {
    // The function returns a reference, so the empty name must outlive the call.
    static const std::string none;
    EngineState* s = StateIfRunning();
    return s ? s->activeScene : none;
}

int Scenes::ActiveIndex() {
    EngineState* s = StateIfRunning();
    return s ? s->activeIndex : -1;
}

Signal<const std::string&>& Scenes::Loaded() {
    return State().sceneLoaded;
}

void Templates::Register(const std::string& name, Builder build) {
    TemplateMap()[name] = std::move(build);
}

bool Templates::Has(const std::string& name) {
    return TemplateMap().count(name) > 0;
}

SceneObject* Templates::Instantiate(const std::string& name, glm::vec3 position,
                                    SceneObject* parent) {
    auto it = TemplateMap().find(name);
    if (it == TemplateMap().end()) {
        Log::Error("Unknown template '" + name + "'");
        return nullptr;
    }
    // Copied because the builder may register this same name again, which would replace the
    // function while it runs.
    auto build = it->second;
    // Opened before the object exists and closed on return, after SetPosition, so each Awake sees
    // the finished object in its final place. Inside another BuildScope the wait lasts until that
    // one ends.
    BuildScope scope;
    SceneObject& object = SceneObject::Create(name, parent);
    try {
        if (build) build(object);
    } catch (...) {
        // A builder that throws is logged, and the partly filled object is still placed and
        // returned.
        LogFailure(("Template '" + name + "'").c_str(), nullptr, std::current_exception());
    }
    // Set last, so it overrides a position the builder gave the object. It is a world position:
    // under an unrotated, unscaled parent at (10, 0, 0), passing (12, 0, 0) stores a local (2, 0,
    // 0).
    object.SetPosition(position);
    return &object;
}

}  // namespace engine
