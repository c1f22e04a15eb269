// frame_clock_test.cpp: frame steps from clock readings: stalls, rests, and a clock that steps
// back during a frame or during an idle wait (a suspended laptop, a virtual machine).
#include "engine/core/frame_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {

TEST(FrameClock, StepsFollowTheClockWithinTheirLimits) {
    struct Case {
        const char* what;
        double start, now, rested, step;
    };
    const std::vector<Case> cases = {
        {"a frame", 10, 10 + 1.0 / 60, 0, 1.0 / 60},
        {"a stall counts as the longest step", 10, 15, 0, 0.1},
        {"a rest counts in full", 10, 10.45, 0.4, 0.45},
        {"the clock back during a frame", 10, 9, 0, 0},
        {"the clock back during a rest", 10, -5, -15, 0},
        {"the clock far ahead after a rest", 10, 100, 0.5, 0.6},
    };
    for (const Case& c : cases) {
        FrameClock clock(0.1);
        clock.Start(c.start);
        EXPECT_NEAR(clock.Step(c.now, c.rested), c.step, 1e-9) << c.what;
        // Whatever the clock did, the next frame is a frame again.
        EXPECT_NEAR(clock.Step(c.now + 0.016), 0.016, 1e-9) << c.what;
    }
}

TEST(FrameClock, AWaitRunsOnFromAReadingBehindTheLastStep) {
    FrameClock clock(0.1);
    clock.Start(20);
    EXPECT_EQ(clock.SinceLast(5), 0);
    EXPECT_DOUBLE_EQ(clock.SinceLast(5.25), 0.25);
    EXPECT_DOUBLE_EQ(clock.Step(5.5, 0.5), 0.5);
}

struct Waiter : Component {
    double firedAt = -1;
};

// A loop as the backends run it, resting 0.2 s at a time, whose clock goes back 15 s inside a
// rest just before a delayed call is due: the call still comes, and game time never runs back.
TEST(FrameClock, ADelayedCallComesAfterTheClockWentBackDuringARest) {
    HeadlessEngine h;
    auto& waiter = SceneObject::Create("Waiter").AddComponent<Waiter>();
    waiter.CallLater(1.0, [&waiter] { waiter.firedAt = Time::timeAsDouble(); });
    FrameClock clock(0.1);
    double wall = 100;
    clock.Start(wall);
    double rested = 0, gameTime = h.engine.time();
    for (int frame = 0; frame < 40 && waiter.firedAt < 0; ++frame) {
        h.Step(clock.Step(wall, rested));
        EXPECT_GE(h.engine.time(), gameTime);
        gameTime = h.engine.time();
        const double before = wall;
        wall += 0.2;
        if (frame == 3) wall -= 15;  // the machine slept and its clock came back behind
        rested = wall - before;
    }
    EXPECT_GE(waiter.firedAt, 1.0);
}

}  // namespace
}  // namespace engine
