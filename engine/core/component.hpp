// component.hpp: the base of every behaviour on a scene object, with the lifecycle hooks the
// engine calls (see engine/README.md for their order) and routines and delayed calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class Component;
void Destroy(SceneObject* object);
void Destroy(Component* component);

class Component : public Object {
  public:
    // What the draw-list and interface walks look for on every object each frame. The render
    // and interface bases set it in their constructors, so the walks tell their components
    // apart without a cast per component.
    enum class DrawRole : std::uint8_t {
        None,
        Renderer,
        OpacityGroup,
        CanvasGroup,  // an opacity group of the interface
        RectBox,
        LayoutGroup,
        UiGraphic,
    };

    Component() = default;
    ~Component() override = default;

    // Lifecycle. Awake: once, when added (or at the end of the template or scene build that
    // adds it). OnEnable/OnDisable: each time it becomes active and enabled or stops being so.
    // Start: once, in the first frame step it is active and enabled, before its first Update.
    // Update: every frame while active and enabled. OnDestroy: once, when it is destroyed.
    // OnApplicationQuit: when the game quits, before anything is destroyed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    SceneObject& gameObject() const { return *object_; }
    // The object's placement lives on the object itself: transform() is gameObject().
    SceneObject& transform() const { return *object_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    DrawRole drawRole() const { return drawRole_; }

    // Runs the routine's first step at once; later steps in the engine's routine phase.
    // Returns an empty handle (and starts nothing) when the component is not active and
    // enabled. A routine is dropped when its component is disabled, deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `action` in the first frame at or after now + `seconds` of game time (the next
    // frame when `seconds` <= 0), never in the current frame, and never if this component is
    // disabled, deactivated or destroyed first.
    void CallLater(double seconds, std::function<void()> action);

  protected:
    explicit Component(DrawRole role) : drawRole_(role) {}

  private:
    friend class SceneObject;
    friend struct EngineState;
    friend class Engine;
    friend class BuildScope;
    friend void Destroy(SceneObject* object);
    friend void Destroy(Component* component);
    SceneObject* object_ = nullptr;
    std::uint64_t serial_ = 0;  // creation order, which Start keeps
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroying_ = false;
    bool startQueued_ = false;  // in the engine's list of components to start
    bool updates_ = true;       // its class has an Update of its own
    DrawRole drawRole_ = DrawRole::None;
};

}  // namespace engine
