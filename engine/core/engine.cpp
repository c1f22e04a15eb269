// engine.cpp: the frame loop, which assembles each frame from the input pass, the components'
// hooks, routines (routine.cpp), tweens (tween.cpp), destruction and scene loads, and the draw
// list; and the lifecycle of objects and components. With engine_state.hpp, the one core file
// that reaches into input and render (see engine/README.md).
#include "engine/core/engine.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/core/engine_state.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/read_ahead.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween.hpp"
#include "engine/core/type_name.hpp"
#include "engine/render/draw_list_builder.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {
namespace {
Engine* g_current = nullptr;
// A wake asked for time t is over once game time reaches t, with the routines' margin for the
// rounding of summed frame deltas.
constexpr double kWakeMargin = 1e-7;
}  // namespace

namespace detail {
void EraseTweensOnShutdown(EngineState& s);  // tween.cpp
void StepTweens(EngineState& s);
}  // namespace detail

EngineState* StateIfRunning() {
    return g_current ? &g_current->state() : nullptr;
}

EngineState& State() {
    if (!g_current) throw std::logic_error("no engine is running");
    return g_current->state();
}

void LogFailure(const char* what, const Component* c, const std::exception_ptr& error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    std::string who = c && c->IsAlive()
                          ? "'" + c->gameObject().name() + "' (" + TypeName(typeid(*c)) + ")"
                          : std::string("a destroyed object");
    Log::Error(std::string(what) + " of " + who + " failed: " + message);
}

// ---- time, screen, application -------------------------------------------------------

double detail::CurrentGameTime() {
    EngineState* s = StateIfRunning();
    return s ? s->time : 0.0;
}
double Time::timeAsDouble() {
    return detail::CurrentGameTime();
}
float Time::deltaTime() {
    EngineState* s = StateIfRunning();
    return s ? s->delta : 0.0f;
}
std::int64_t Time::frameCount() {
    EngineState* s = StateIfRunning();
    return s ? s->frame : 0;
}
void Time::WakeAt(double gameTime) {
    EngineState* s = StateIfRunning();
    if (!s || gameTime < s->time) return;
    if (s->requestedWake < 0 || gameTime < s->requestedWake) s->requestedWake = gameTime;
}

PlatformFacts Application::Facts() {
    EngineState* s = StateIfRunning();
    return s && s->platform ? s->platform->Facts() : PlatformFacts{};
}
void Application::Quit() {
    if (!CanQuit()) {
        Log::Info("This platform cannot close the game; it plays on");
        return;
    }
    if (g_current) g_current->RequestQuit();
}
namespace {
bool backWanted = false;  // process-wide, like the dialogs that set it
}  // namespace
void Application::SetBackWanted(bool wanted) {
    backWanted = wanted;
}
bool Application::BackWanted() {
    return backWanted;
}
int Screen::width() {
    return size().x;
}
int Screen::height() {
    return size().y;
}
glm::ivec2 Screen::size() {
    EngineState* s = StateIfRunning();
    return s ? s->screen : glm::ivec2{540, 960};
}
ScreenInsets Screen::safeInsets() {
    EngineState* s = StateIfRunning();
    return s ? s->safeInsets : ScreenInsets{};
}

// ---- finding ---------------------------------------------------------------------------

const std::vector<Component*>& detail::AllComponents() {
    return State().components;
}

const std::vector<Component*>& detail::ComponentsOfType(std::type_index type,
                                                        bool (*is)(const Component*)) {
    EngineState& s = State();
    EngineState::TypeList& t = s.byType[type];
    if (t.madeAt != s.componentsChanged) {
        t.list.clear();
        for (Component* c : s.components)
            if (is(c)) t.list.push_back(c);
        t.madeAt = s.componentsChanged;
    }
    return t.list;
}

SceneObject* FindObject(std::string_view name) {
    for (auto& o : State().objects)
        if (o->name() == name && !o->IsDestroying() && o->activeInHierarchy()) return o.get();
    return nullptr;
}
SceneObject* FindWithTag(std::string_view tag) {
    for (auto& o : State().objects)
        if (o->tag() == tag && !o->IsDestroying() && o->activeInHierarchy()) return o.get();
    return nullptr;
}
std::vector<SceneObject*> FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (auto& o : State().objects)
        if (o->tag() == tag && !o->IsDestroying() && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---- lifecycle -------------------------------------------------------------------------

void EngineState::Attach(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &object;
    object.components_.push_back(std::move(component));
    object.NoteDrawPlace(object.components_.size() - 1);
    components.push_back(&c);
    ++componentsChanged;
    if (c.updates_) updating.push_back(&c);
    c.serial_ = ++lastSerial;
    if (object.destroying_) c.destroying_ = true;
    if (buildDepth > 0) {
        pendingAwake.emplace_back(&c);
        return;
    }
    Awaken(c);
    if (!c.destroying_) SetComponentActive(c, c.isActiveAndEnabled());
}

void EngineState::Awaken(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    Guarded("Awake", &c, [&] { c.Awake(); });
}

void EngineState::SetComponentActive(Component& c, bool active) {
    if (!c.awoken_ || c.enabledCalled_ == active) return;
    if (!active && c.destroying_ && !c.enabledCalled_) return;
    c.enabledCalled_ = active;
    if (active) {
        if (!c.started_) QueueStart(c);
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
    } else {
        StopRoutinesOf(&c);
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
}

void EngineState::DestroyComponentNow(Component& c) {
    SetComponentActive(c, false);
    StopRoutinesOf(&c);
    if (c.awoken_) Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    c.MarkDead();
}

void EngineState::DestroyNow(SceneObject& object) {
    for (SceneObject* child : object.children_) DestroyNow(*child);
    for (auto& c : object.components_)
        if (c->IsAlive()) DestroyComponentNow(*c);
    object.MarkDead();
}

// Destroys everything marked, children with their parents; OnDestroy may mark more.
void EngineState::DestroyMarked() {
    for (int round = 0; destroyPending && round < 64; ++round) {
        destroyPending = false;
        std::vector<SceneObject*> marked;
        for (auto& o : objects)
            if (o->destroying_ && o->IsAlive() && !(o->parent_ && o->parent_->destroying_))
                marked.push_back(o.get());
        for (SceneObject* o : marked) DestroyNow(*o);
        for (auto& o : objects) {
            if (!o->IsAlive()) continue;
            for (auto& c : o->components_)
                if (c->destroying_ && c->IsAlive()) DestroyComponentNow(*c);
        }
        // Unlink and free the dead.
        const std::size_t had = components.size();
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](Component* c) { return !c->IsAlive(); }),
                         components.end());
        if (components.size() != had) ++componentsChanged;
        updating.erase(std::remove_if(updating.begin(), updating.end(),
                                      [](Component* c) { return !c->IsAlive(); }),
                       updating.end());
        toStart.erase(std::remove_if(toStart.begin(), toStart.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      toStart.end());
        // A scene loaded at once from inside a Start frees what the walk has yet to reach.
        for (Component*& c : startBatch)
            if (c && !c->IsAlive()) c = nullptr;
        for (auto& o : objects) {
            if (!o->IsAlive()) continue;
            auto& ch = o->children_;
            ch.erase(
                std::remove_if(ch.begin(), ch.end(), [](SceneObject* x) { return !x->IsAlive(); }),
                ch.end());
            auto& cs = o->components_;
            const std::size_t had = cs.size();
            cs.erase(
                std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->IsAlive(); }),
                cs.end());
            if (cs.size() != had) o->CountDrawPlaces();
        }
        // Routine frames may hold locals that point into what is freed below.
        SweepFinishedRoutines();
        const std::size_t objectsHad = objects.size();
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const auto& o) { return !o->IsAlive(); }),
                      objects.end());
        if (objects.size() != objectsHad) ++hierarchyChanged;
    }
}

// ---- starting -------------------------------------------------------------------------

void EngineState::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    toStart.push_back(&c);
}

// Starts, in creation order, the components that are active and enabled when the walk reaches
// them: the same ones, in the same order, as a walk over every component not started yet would
// start. A component a Start makes ready starts in the same walk when the walk has still to
// reach it, and next frame when the walk has passed it or it was made during the walk.
void EngineState::StartWaiting() {
    if (toStart.empty()) return;
    const std::uint64_t madeBefore = lastSerial + 1;
    auto bySerial = [](const Component* a, const Component* b) {
        return a && b ? a->serial_ < b->serial_ : b != nullptr;
    };
    startBatch.clear();
    startBatch.swap(toStart);  // toStart now gathers what becomes ready during the walk
    std::sort(startBatch.begin(), startBatch.end(), bySerial);
    for (std::size_t i = 0; i < startBatch.size(); ++i) {
        Component* c = startBatch[i];
        if (!c) continue;
        const std::uint64_t at = c->serial_;
        c->startQueued_ = false;
        if (c->started_ || c->destroying_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guarded("Start", c, [&] { c->Start(); });
        if (toStart.empty()) continue;
        // What this Start made ready ahead of the walk joins the rest of it.
        auto ahead = std::stable_partition(toStart.begin(), toStart.end(), [&](Component* x) {
            return x->serial_ <= at || x->serial_ >= madeBefore;
        });
        if (ahead == toStart.end()) continue;
        startBatch.insert(startBatch.end(), ahead, toStart.end());
        toStart.erase(ahead, toStart.end());
        std::sort(startBatch.begin() + static_cast<std::ptrdiff_t>(i) + 1, startBatch.end(),
                  bySerial);
    }
    startBatch.clear();
}

// ---- scenes and quitting ---------------------------------------------------------------------

void EngineState::LoadScene(const std::string& name) {
    for (auto& o : objects)
        if (!o->parent_ && !o->survive_) Destroy(o.get());
    DestroyMarked();
    activeScene = name;
    activeIndex = Scenes::BuildIndexOf(name);
    {
        BuildScope scope;
        try {
            detail::RunSceneBuilder(name);
        } catch (...) {
            LogFailure("Building the scene", nullptr, std::current_exception());
        }
    }
    sceneLoaded.Raise(activeScene);
}

void EngineState::Quit() {
    if (quitDone) return;
    quitDone = true;
    std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c->IsAlive()) Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    }
    if (platform) platform->Quit();
}

// ---- the engine ------------------------------------------------------------------------------

Engine::Engine(Platform& platform) : platform_(platform), state_(std::make_unique<EngineState>()) {
    state_->engine = this;
    state_->platform = &platform;
    state_->screen = platform.ScreenSize();
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    Engine* saved = g_current;
    g_current = this;
    EngineState& s = *state_;
    for (auto& o : s.objects)
        if (!o->parent_) Destroy(o.get());
    s.DestroyMarked();
    for (auto& r : s.routines)
        if (r->handle) r->handle.destroy();
    s.routines.clear();
    detail::EraseTweensOnShutdown(s);
    s.objects.clear();
    g_current = saved == this ? previous_ : saved;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::Step(double dt) {
    Engine* saved = g_current;
    g_current = this;
    EngineState& s = *state_;
    if (dt < 0) dt = 0;
    s.frame += 1;
    s.delta = static_cast<float>(dt);
    s.time += dt;
    s.screen = platform_.ScreenSize();
    s.safeInsets = platform_.SafeInsets();

    std::vector<InputEvent> events;
    platform_.CollectInput(events);
    s.inputThisFrame = !events.empty();
    GatherInput(s.input, std::move(events));

    // Components added during the frame start next frame; the index walk is never invalidated
    // because destruction waits for the end of the frame. A component between its OnEnable and
    // OnDisable is active and enabled: the flag stands in for a walk up its object's parents.
    std::size_t count = s.updating.size();
    s.StartWaiting();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = s.updating[i];
        if (i + 4 < count) ReadAhead(s.updating[i + 4]);  // reading ahead
        if (!c->started_ || c->destroying_ || !c->enabledCalled_) continue;
        Guarded("Update", c, [&] { c->Update(); });
    }

    s.StepRoutines();
    detail::StepTweens(s);
    s.DestroyMarked();

    if (s.loadRequested) {
        s.loadRequested = false;
        s.LoadScene(s.requestedScene);
        // The new scene starts before its first picture is drawn: what its components build
        // when they start (the board, say) is in the very first frame the player sees.
        s.StartWaiting();
    }
    if (s.quitRequested) s.Quit();

    std::vector<SceneObject*>& roots = s.drawRoots;
    if (s.rootsMadeAt != s.hierarchyChanged) {
        roots.clear();
        for (auto& o : s.objects)
            if (!o->parent_) roots.push_back(o.get());
        s.rootsMadeAt = s.hierarchyChanged;
    }
    // The list is brought up to date in place, so the platform's view of drawList stays put.
    const bool changed = BuildDrawList(roots, s.screen, s.drawSink, s.drawList);
    const std::uint64_t textures = TextureRegistry::Generation();
    const bool redraw = platform_.TakeRedrawRequest();
    s.lastFrameDrawn = !s.presentedOnce || redraw || textures != s.drawnTextures || changed;
    if (s.lastFrameDrawn) {
        s.presentedOnce = true;
        s.drawnTextures = textures;
        platform_.Present(s.drawList);
    }
    s.ComputeIdle();
    g_current = saved;
}

void EngineState::ComputeIdle() {
    const InputFrame& in = input;
    // Everything but the picture and the tweens that keeps the engine awake.
    bool busy = inputThisFrame || in.pointerHeld || in.held.any() || !in.touches.empty() ||
                !in.carried.empty() || loadRequested || quitRequested || destroyPending;
    for (const Component* c : toStart)
        if (!busy && c->awoken_ && !c->destroying_ && c->isActiveAndEnabled()) busy = true;
    const bool tweening = Tweens::AnyActive();
    bool live = busy || lastFrameDrawn || tweening;
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& r : routines) {
        if (r->finished) continue;
        const detail::RoutineWait& wait = r->handle.promise().wait;
        if (wait.kind == detail::RoutineWait::Kind::Seconds)
            wake = std::min(wake, wait.until);
        else
            live = busy = true;
    }
    if (requestedWake >= 0 && requestedWake <= time + kWakeMargin) requestedWake = -1;
    if (requestedWake >= 0) wake = std::min(wake, requestedWake);
    idle = !live;
    onlyLooping = live && !busy && tweening && Tweens::OnlyEndlessActive();
    wakeAt = wake;
}

void Engine::LoadSceneNow(const std::string& name) {
    Engine* saved = g_current;
    g_current = this;
    if (!Scenes::Has(name)) {
        Log::Error("Unknown scene '" + name + "'");
    } else {
        state_->LoadScene(name);
    }
    g_current = saved;
}

void Engine::RequestQuit() {
    state_->quitRequested = true;
}
bool Engine::QuitRequested() const {
    return state_->quitRequested;
}
bool Engine::lastFrameDrawn() const {
    return state_->lastFrameDrawn;
}
bool Engine::Idle() const {
    return state_->idle;
}
bool Engine::OnlyLooping() const {
    return state_->onlyLooping;
}
double Engine::SecondsUntilWake() const {
    return std::max(0.0, state_->wakeAt - state_->time);
}
const DrawList& Engine::drawList() const {
    return state_->drawList;
}
std::int64_t Engine::frameCount() const {
    return state_->frame;
}
double Engine::time() const {
    return state_->time;
}
std::size_t Engine::objectCount() const {
    return state_->objects.size();
}

}  // namespace engine
