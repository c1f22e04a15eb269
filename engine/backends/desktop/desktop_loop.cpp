// desktop_loop.cpp: the window clock is read here and nowhere else; the engine gets deltas.
// Serves: RunDesktopLoop
// Limits: the window clock is the only clock; no frame pacing beyond vsync
// Depends on: DesktopPlatform
#include "engine/backends/desktop/desktop_loop.hpp"

#include <algorithm>

#include "engine/core/frame_clock.hpp"

namespace engine {

int RunDesktopLoop(Engine& engine, DesktopPlatform& platform, const DesktopLoopOptions& options) {
    int status = 0;
    bool shot = options.screenshotAfter < 0;
    FrameClock clock(options.maxStep);
    clock.Start(platform.Time());
    double slept = 0;  // the last idle wait: time that passed on purpose, not a stall
    while (!platform.ShouldClose() && !engine.QuitRequested()) {
        // Nobody sees the window: no step, no picture, until it shows again (its restore or
        // expose event ends the wait). The time away counts as one stall: the game pauses.
        if (!options.fixedStep && platform.Unseen()) {
            platform.WaitForInput(options.idleWaitCap);
            slept = 0;
            continue;
        }
        const double now = platform.Time();
        const double dt = options.fixedStep ? 1.0 / 60.0 : clock.Step(now, slept);
        slept = 0;
        engine.Step(dt);
        if (!shot && engine.time() >= options.screenshotAfter) {
            shot = true;
            if (!platform.Screenshot(options.screenshotPath)) status = 1;
        }
        if (options.quitAfter >= 0 && engine.time() >= options.quitAfter) break;
        if (options.fixedStep) continue;

        // A frame lasts at least a 60 Hz frame: a swap that waits for the display has used it
        // up already; one that does not (no vsync, nothing new drawn) waits out the rest.
        const double frame =
            engine.OnlyLooping() ? options.loopingFrameSeconds : options.minFrameSeconds;
        double wait = std::max(0.0, now + frame - platform.Time());
        if (engine.Idle()) {
            wait = std::min(engine.SecondsUntilWake(), options.idleWaitCap);
            if (!shot)
                wait = std::min(wait, std::max(0.0, options.screenshotAfter - engine.time()));
            if (options.quitAfter >= 0)
                wait = std::min(wait, std::max(0.0, options.quitAfter - engine.time()));
        }
        if (wait <= 0) continue;
        const double before = platform.Time();
        platform.WaitForInput(wait);
        // A suspend inside the wait is no rest of ours: only the wait asked for counts.
        slept = std::clamp(platform.Time() - before, 0.0, wait);
    }
    return status;
}

}  // namespace engine
