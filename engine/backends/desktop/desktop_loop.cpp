// desktop_loop.cpp: the window clock is read here and nowhere else; the engine gets deltas.
// Serves: RunDesktopLoop
// Limits: the window clock is the only clock; no frame pacing beyond vsync
// Depends on: DesktopPlatform
#include "engine/backends/desktop/desktop_loop.hpp"

#include <algorithm>

namespace engine {

int RunDesktopLoop(Engine& engine, DesktopPlatform& platform, const DesktopLoopOptions& options) {
    int status = 0;
    bool shot = options.screenshotAfter < 0;
    double last = platform.Time();
    while (!platform.ShouldClose() && !engine.QuitRequested()) {
        double now = platform.Time();
        double dt = options.fixedStep ? 1.0 / 60.0 : std::clamp(now - last, 0.0, options.maxStep);
        last = now;
        engine.Step(dt);
        if (!shot && engine.time() >= options.screenshotAfter) {
            shot = true;
            if (!platform.Screenshot(options.screenshotPath)) status = 1;
        }
        if (options.quitAfter >= 0 && engine.time() >= options.quitAfter) break;
    }
    return status;
}

}  // namespace engine
