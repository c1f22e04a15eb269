// routine.cpp: the engine's side of routines: starting one (its first step runs at once),
// resuming the waiting ones once per frame against game time, stopping and freeing them.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/engine_state.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
// A wait for time t is over once game time reaches t; the margin absorbs the rounding of
// summed frame deltas (sixty steps of 1/60 s may add up to a hair under 1 s).
constexpr double kTimeMargin = 1e-7;
}  // namespace

RoutineHandle EngineState::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.isActiveAndEnabled() || owner.destroying_) {
        Log::Warning("A routine was not started: '" + owner.gameObject().name() +
                     "' is inactive or destroyed");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++lastRoutineId;
    entry->owner = &owner;
    entry->ownerLife = owner.lifetime();
    entry->handle = routine.Release();
    entry->suspendFrame = frame;
    RoutineEntry& e = *entry;
    routines.push_back(std::move(entry));
    RoutineHandle handle{e.id};
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (auto error = e.handle.promise().error) {
        LogFailure("A routine", &owner, error);
        e.finished = true;
    }
    if (e.handle.done()) e.finished = true;
    return handle;
}

void EngineState::StopRoutinesOf(const Component* c, int onlyId) {
    for (auto& r : routines)
        if (r->owner == c && (onlyId == 0 || r->id == onlyId)) r->finished = true;
}

void EngineState::StepRoutines() {
    std::size_t count = routines.size();  // routines started during this phase wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines[i];
        if (e.finished || e.running || e.suspendFrame >= frame) continue;
        if (!e.ownerLife->alive || !e.owner->isActiveAndEnabled()) {
            e.finished = true;
            continue;
        }
        auto& promise = e.handle.promise();
        bool ready = false;
        switch (promise.wait.kind) {
            case detail::RoutineWait::Kind::Frame:
                ready = true;
                break;
            case detail::RoutineWait::Kind::Seconds:
                ready = time + kTimeMargin >= promise.wait.until;
                break;
            case detail::RoutineWait::Kind::Until:
                try {
                    ready = !promise.wait.predicate || promise.wait.predicate();
                } catch (...) {
                    LogFailure("A routine's wait", e.owner, std::current_exception());
                    e.finished = true;
                    continue;
                }
                break;
        }
        if (!ready) continue;
        e.suspendFrame = frame;
        e.running = true;
        e.handle.resume();
        RoutineEntry& again = *routines[i];  // the vector may have grown during the step
        again.running = false;
        if (auto error = again.handle.promise().error) {
            LogFailure("A routine", again.ownerLife->alive ? again.owner : nullptr, error);
            again.finished = true;
        }
        if (again.handle.done()) again.finished = true;
    }
    SweepFinishedRoutines();
}

void EngineState::SweepFinishedRoutines() {
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const auto& r) {
                                      if (!r->finished || r->running) return false;
                                      if (r->handle) r->handle.destroy();
                                      return true;
                                  }),
                   routines.end());
}

}  // namespace engine
