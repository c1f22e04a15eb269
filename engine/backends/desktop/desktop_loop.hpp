// desktop_loop.hpp: the desktop frame loop: steps an Engine by the window clock until the
// window closes or the game quits, optionally writing a screenshot and stopping after a while
// (screenshot tests and demos).
// Serves: the desktop game, screenshot runs and window tests
// Limits: one engine per window; a stall longer than maxStep counts as maxStep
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
};

// Returns 0, or 1 when the screenshot was asked for and could not be written.
int RunDesktopLoop(Engine& engine, DesktopPlatform& platform,
                   const DesktopLoopOptions& options = {});

}  // namespace engine
