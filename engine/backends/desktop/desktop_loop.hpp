// desktop_loop.hpp: the desktop frame loop: steps an Engine by the window clock until the
// window closes or the game quits, optionally writing a screenshot and stopping after a while
// (screenshot tests and demos). When nothing moves it sleeps in the window system's event wait,
// so an idle game costs next to no processor time; a window nobody can see (minimised, hidden)
// is neither stepped nor drawn until it shows again.
// Serves: the desktop game, screenshot runs and window tests
// Limits: one engine per window; a stall longer than maxStep counts as maxStep (an idle wait
// counts in full)
// Depends on: DesktopPlatform, engine/core/engine.hpp
#pragma once

#include <string>

#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/core/engine.hpp"

namespace engine {

struct DesktopLoopOptions {
    double maxStep = 0.1;         // a longer stall (a drag of the window) counts as this
    double screenshotAfter = -1;  // seconds of game time; below 0: never
    std::string screenshotPath;   // where that screenshot goes
    double quitAfter = -1;        // seconds of game time; below 0: run until closed
    bool fixedStep = false;       // step 1/60 s per frame whatever the clock says
    // While the engine is idle the loop sleeps until an event arrives, the next timed wait
    // is due, or this many seconds pass. Fixed-step runs never wait.
    double idleWaitCap = 0.5;
    // A live frame lasts at least this long: without vsync (or when nothing new was drawn, so
    // no swap waited for the display) the loop waits out the rest instead of spinning.
    double minFrameSeconds = 1.0 / 60.0;
    // While only a looping demonstration moves (the hand's), a frame lasts at least this long:
    // the motion at a lower rate costs a fraction of the processor. Input ends it at once.
    double loopingFrameSeconds = 1.0 / 15.0;
};

// Returns 0, or 1 when the screenshot was asked for and could not be written.
int RunDesktopLoop(Engine& engine, DesktopPlatform& platform,
                   const DesktopLoopOptions& options = {});

}  // namespace engine
