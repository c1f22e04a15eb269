// web_loop.cpp: emscripten_set_main_loop drives the frames; performance.now() is read here and
// nowhere else, and a long stall (a hidden tab) counts as one short step.
// Serves: RunWebLoop
// Limits: performance.now() is the only clock
// Depends on: emscripten.h, emscripten/html5.h
#include "engine/backends/web/web_loop.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace engine {
namespace {

struct Loop {
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<Engine> engine;
    double maxStep = 0.1;
    double last = 0;
    bool first = true;
    long frames = 0;
};

Loop* theLoop = nullptr;

void Frame() {
    Loop& loop = *theLoop;
    const double now = WebClockSeconds();
    const double dt = loop.first ? 1.0 / 60.0 : std::clamp(now - loop.last, 0.0, loop.maxStep);
    loop.first = false;
    loop.last = now;
    loop.platform->FitCanvas();
    loop.engine->Step(dt);
    if (++loop.frames == 1) {
        // The page hides its loading note and the benchmarks time the first frame by this.
        // clang-format off
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
        // clang-format on
    }
}

}  // namespace

double WebClockSeconds() {
    return emscripten_performance_now() / 1000.0;
}

void RunWebLoop(std::unique_ptr<WebPlatform> platform, std::unique_ptr<Engine> engine,
                double maxStep) {
    theLoop = new Loop{std::move(platform), std::move(engine), maxStep};
    // No simulated infinite loop: main returns and the runtime stays alive for the frames.
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace engine
