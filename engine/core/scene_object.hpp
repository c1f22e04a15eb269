// scene_object.hpp: the scene's objects: name, tag, layer, shown or hidden, a place in the
// hierarchy, a 2D placement (position with depth, scale, rotation about the view axis) and
// the components that give them behaviour.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

class SceneObject;
void Destroy(SceneObject* object);
void Destroy(Component* component);

class SceneObject : public Object {
  public:
    // Makes a new, active object in the current scene (under `parent` when given).
    static SceneObject& Create(std::string name = "Object", SceneObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0..31; ray casts take a mask of layer bits (1 << layer).
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Shown or hidden. An object is active in the hierarchy when it and all its parents are.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    // Keeps the world placement by default, like moving a drawing to another folder.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    // A direct child by name; nullptr when there is none.
    SceneObject* FindChild(std::string_view name) const;
    SceneObject& root();

    // Placement. Local values are relative to the parent; world values to the scene.
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }
    // The product of the scales up the hierarchy (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const;
    // Degrees, counter-clockwise about the view axis.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    float rotation() const;
    void SetRotation(float degrees);
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Components. AddComponent calls Awake at once (or at the end of the current template or
    // scene build) and OnEnable when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), OverridesUpdate<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The places among the first 32 components() of those that draw and of the opacity groups
    // (bit i for components()[i]), so the draw walk reads only those components; past the 32nd
    // the walk asks each its role. Most objects have one renderer and no group: that renderer
    // is named too, so the walk goes to it without reading the list of components.
    struct DrawPlaces {
        static constexpr std::size_t kPlaces = 32;
        std::uint32_t renderers = 0;
        std::uint32_t groups = 0;
        const Component* onlyRenderer = nullptr;
    };
    const DrawPlaces& drawPlaces() const { return drawPlaces_; }

    // Keeps this object's whole hierarchy (from its root) through scene loads.
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const;
    // True from Destroy until the end of the frame, when the object goes away.
    bool IsDestroying() const { return destroying_; }

    ~SceneObject() override;

  private:
    friend struct EngineState;
    friend class Component;
    friend class Engine;
    friend void Destroy(SceneObject* object);
    friend void Destroy(Component* component);
    SceneObject() = default;
    void Attach(std::unique_ptr<Component> component, bool updates);
    // Whether some class from T up to Component declares Update: the frame calls only those.
    // One it cannot see (not public) counts as declared.
    template <class T>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }
    void PropagateActive(bool wasActive);
    void NoteDrawPlace(std::size_t index);
    void CountDrawPlaces();  // after components went

    // What every frame's walks read first, together.
    bool active_ = true;
    bool survive_ = false;
    bool destroying_ = false;
    DrawPlaces drawPlaces_;
    SceneObject* parent_ = nullptr;
    glm::vec3 localPosition_{0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
};

// Destroys the object and all its children at the end of the frame (OnDestroy then). Null-safe;
// destroying twice is harmless.
void Destroy(SceneObject* object);
inline void Destroy(SceneObject& object) {
    Destroy(&object);
}
// Removes one component at the end of the frame.
void Destroy(Component* component);
inline void Destroy(Component& component) {
    Destroy(&component);
}

inline void DontDestroyOnLoad(SceneObject& object) {
    object.DontDestroyOnLoad();
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

// While one lives, components added get Awake and OnEnable only when the outermost one ends,
// so a template or scene builder can set every field first (Templates and Scenes use it).
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
