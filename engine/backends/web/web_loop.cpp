// web_loop.cpp: emscripten_set_main_loop drives the frames; performance.now() is read here and
// nowhere else, and a long stall (a hidden tab) counts as one short step; a clock that steps
// back restarts from its new reading. Frames in which the resting engine could change nothing
// are skipped, and the engine presents only new pictures.
// Serves: RunWebLoop
// Limits: performance.now() is the only clock
// Depends on: emscripten.h, emscripten/html5.h
#include "engine/backends/web/web_loop.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/frame_clock.hpp"

namespace engine {
namespace {

struct Loop {
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<Engine> engine;
    FrameClock clock;
    bool first = true;
    bool resting = false;
    double wake = 0;  // seconds from the last step to the engine's next timed wait
    glm::ivec2 screen{0, 0};
    long frames = 0;
};

constexpr double kIdleHeartbeat = 0.5;

Loop* theLoop = nullptr;

void Frame() {
    Loop& loop = *theLoop;
    // A hidden tab is neither stepped nor drawn, wherever the browser still calls us; the time
    // away counts as one stall when it shows again, so the game pauses meanwhile.
    EmscriptenVisibilityChangeEvent visibility;
    if (!loop.first && emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden) {
        loop.resting = false;
        return;
    }
    const double now = WebClockSeconds();
    loop.platform->FitCanvas();
    // At rest the engine is not stepped until something could change: input, a resize, the
    // next timed wait (or a slow heartbeat). Such a frame would only draw the same picture.
    const glm::ivec2 screen = loop.platform->ScreenSize();
    if (!loop.first && loop.engine->Idle() && !loop.platform->HasQueuedInput() &&
        screen == loop.screen && loop.clock.SinceLast(now) < std::min(loop.wake, kIdleHeartbeat)) {
        loop.resting = true;
        return;
    }
    // Time spent resting passed on purpose: it counts in full, unlike a stall.
    const double rested = loop.resting ? loop.clock.SinceLast(now) : 0;
    const double dt = loop.first ? 1.0 / 60.0 : loop.clock.Step(now, rested);
    if (loop.first) loop.clock.Start(now);
    loop.first = false;
    loop.resting = false;
    loop.screen = screen;
    loop.engine->Step(dt);
    loop.wake = loop.engine->SecondsUntilWake();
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
    theLoop = new Loop{std::move(platform), std::move(engine), FrameClock(maxStep)};
    // No simulated infinite loop: main returns and the runtime stays alive for the frames.
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace engine
