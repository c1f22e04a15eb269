// engine.hpp: the engine runner. A backend (or a test, or a bot) owns one Engine and calls
// Step once per frame; this file is where a frame is put together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/platform.hpp"

namespace engine {

struct DrawList;
struct EngineState;

class Engine {
  public:
    explicit Engine(Platform& platform);
    // Destroys every object (OnDestroy runs), every routine and tween.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that static helpers (Time, Input, Scenes, FindObject...) act on: the one
    // constructed last that still lives.
    static Engine* Current();

    // One frame: input is delivered → Start/Update of components → routines and delayed
    // calls whose time has come → tweens → destroyed objects go → a requested scene load
    // replaces the scene (survivors kept) → the draw list is built and presented.
    void Step(double deltaSeconds = 1.0 / 60.0);

    // Builds a scene at once (start-up, tests), as a load at the end of a frame would.
    void LoadSceneNow(const std::string& name);

    // Quits at the end of the current (or, outside a step, the next) frame: see Application::Quit.
    void RequestQuit();
    bool QuitRequested() const;

    // Whether the last Step drew a new picture and presented it. A frame whose draw list
    // (and textures) are the same as the last presented one is not presented again.
    bool lastFrameDrawn() const;
    // Whether stepping again would change nothing until input arrives or game time reaches
    // SecondsUntilWake(): after the last Step no tween plays, no routine waits for a frame or
    // a condition, no pointer, touch or key is held, no input is queued, nothing waits to
    // start, load or be destroyed, and the frame drew nothing new. Idle loops wait for events.
    bool Idle() const;
    // Not idle only because tweens that loop without end play (a demonstration, the hand's):
    // nothing the player does or that finishes is under way, so a loop may draw such a frame
    // at a lower rate without anyone missing a step.
    bool OnlyLooping() const;
    // Game seconds from the last Step to the earliest routine or delayed call waiting for
    // time (or a Time::WakeAt); infinity when none waits.
    double SecondsUntilWake() const;

    Platform& platform() { return platform_; }
    // The draw list built at the end of the last Step.
    const DrawList& drawList() const;
    std::int64_t frameCount() const;
    double time() const;
    // Objects alive in all scenes, survivors included.
    std::size_t objectCount() const;

    EngineState& state() { return *state_; }

  private:
    Platform& platform_;
    std::unique_ptr<EngineState> state_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
