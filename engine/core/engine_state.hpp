// engine_state.hpp: the running engine's internals, shared by the core's source files only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/input_event.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/input_frame.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/draw_sink.hpp"

namespace engine {

class Engine;
namespace detail {
class TweenNode;
void RunSceneBuilder(const std::string& name);  // scenes.cpp
}  // namespace detail

struct RoutineEntry {
    int id = 0;
    Component* owner = nullptr;
    std::shared_ptr<Lifetime> ownerLife;
    Routine::Handle handle;
    std::int64_t suspendFrame = 0;
    bool finished = false;
    bool running = false;
};

struct EngineState {
    Engine* engine = nullptr;
    Platform* platform = nullptr;
    double time = 0;
    float delta = 0;
    std::int64_t frame = 0;
    glm::ivec2 screen{540, 960};
    ScreenInsets safeInsets;

    std::vector<std::unique_ptr<SceneObject>> objects;  // creation order; owns them
    std::vector<Component*> components;                 // creation order
    std::uint64_t componentsChanged = 1;                // counts components coming and going
    struct TypeList {
        std::uint64_t madeAt = 0;  // componentsChanged when made
        std::vector<Component*> list;
    };
    std::unordered_map<std::type_index, TypeList> byType;  // detail::ComponentsOfType
    std::vector<Component*> updating;                      // the same order, those with an Update
    std::uint64_t lastSerial = 0;                          // the serial of the newest component
    // Components that became active and enabled before their Start, in no order: Start walks
    // these instead of every component that never started (a closed dialog's never do).
    std::vector<Component*> toStart;
    std::vector<Component*> startBatch;  // the walk's own list, its capacity kept
    bool destroyPending = false;
    int buildDepth = 0;
    std::vector<Ref<Component>> pendingAwake;

    std::vector<std::unique_ptr<RoutineEntry>> routines;
    int lastRoutineId = 0;

    std::vector<std::shared_ptr<detail::TweenNode>> tweens;
    std::uint64_t tweenEnds = 0;  // kills, completions and nestings made through handles

    InputFrame input;

    std::string activeScene;
    int activeIndex = -1;
    std::string requestedScene;
    bool loadRequested = false;
    Signal<const std::string&> sceneLoaded;

    bool quitRequested = false;
    bool quitDone = false;
    DrawList drawList;
    DrawSink drawSink;                // the renderers' items kept from frame to frame
    std::uint64_t drawnTextures = 0;  // the texture generation last presented
    bool presentedOnce = false;
    bool lastFrameDrawn = false;
    bool inputThisFrame = false;
    bool idle = false;
    bool onlyLooping = false;   // awake only for tweens that loop without end
    double wakeAt = 0;          // earliest timed wait after the last step (game time)
    double requestedWake = -1;  // Time::WakeAt, below 0 when none
    // After a step: whether anything is live, and when the next timed wait ends.
    void ComputeIdle();
    // The root objects in creation order, gathered again only after an object came, went or
    // changed its parent (each counts in hierarchyChanged).
    std::vector<SceneObject*> drawRoots;
    std::uint64_t hierarchyChanged = 1;
    std::uint64_t rootsMadeAt = 0;

    // Lifecycle plumbing.
    void Attach(SceneObject& object, std::unique_ptr<Component> component);
    void Awaken(Component& c);
    void SetComponentActive(Component& c, bool active);  // OnEnable / OnDisable edge
    void DestroyMarked();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void LoadScene(const std::string& name);
    void StopRoutinesOf(const Component* c, int onlyId = 0);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StartWaiting();            // Start for the awake, active components that have not started
    void QueueStart(Component& c);  // c became active and enabled
    void StepRoutines();
    void SweepFinishedRoutines();  // frees finished routines that are not running
    void StepTweens();
    void Quit();
};

EngineState& State();           // throws std::logic_error when no engine runs
EngineState* StateIfRunning();  // nullptr when no engine runs

// Runs `f`, logging anything it throws as an error naming `what` and the component's object.
template <class F>
void Guarded(const char* what, const Component* c, F&& f);
void LogFailure(const char* what, const Component* c, const std::exception_ptr& error);

template <class F>
void Guarded(const char* what, const Component* c, F&& f) {
    try {
        f();
    } catch (...) {
        LogFailure(what, c, std::current_exception());
    }
}

}  // namespace engine
