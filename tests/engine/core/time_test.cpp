// time_test.cpp: delayed calls and routines against game time, and the tween timeline:
// the hand's tap demonstration as a fixture for append, join, loops and kill.
#include "engine/core/time.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/sprite.hpp"

namespace engine {
namespace {

// Drives a headless engine by whole frames or chosen time steps and checks what delayed calls,
// routines and tweens have done by then. Delayed calls and routines are started on a component, so
// the tests hang this empty one on an object and also see what happens when that object goes away.
// Tweens start on their own and move only as the engine steps. Most checks compare against times
// worked out from the tween lengths, so a changed duration in the fixture shifts the times in its
// tests too.
struct Owner : Component {};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(DelayedCall, RunsInTheFirstFrameAtOrAfterItsTime) {
    HeadlessEngine h;
    h.Frames(7);  // start at some t
    auto& owner = SceneObject::Create("O").AddComponent<Owner>();
    double t = Time::timeAsDouble();
    // Minus one marks a call that has not run. At 60 frames a second 2.5 s is 150 frames, so after
    // 149 the mark must still stand and the next step must replace it. Starting at a nonzero time
    // shows that the delay counts from the CallLater.
    double ranAt = -1;
    owner.CallLater(2.5, [&] { ranAt = Time::timeAsDouble(); });
    h.Frames(149);
    EXPECT_LT(ranAt, 0);  // 149 frames are 2.4833 s
    h.Step();
    EXPECT_NEAR(ranAt, t + 2.5, 1e-6);
}

TEST(DelayedCall, NeverRunsWhenTheOwnerGoesFirst) {
    for (bool destroy : {true, false}) {
        HeadlessEngine h;
        auto& owner = SceneObject::Create("O").AddComponent<Owner>();
        int runs = 0;
        owner.CallLater(2.5, [&] { ++runs; });
        h.Seconds(1);
        if (destroy)
            Destroy(owner.gameObject());
        else
            owner.gameObject().SetActive(false);
        h.Seconds(1);
        // The object is active again at 2 s, before the call's time at 2.5 s, and still nothing
        // has run by 5 s: deactivating cancels the call for good, it does not pause it.
        if (!destroy) owner.gameObject().SetActive(true);
        h.Seconds(3);
        EXPECT_EQ(runs, 0) << (destroy ? "destroyed" : "deactivated");
    }
}

TEST(DelayedCall, ZeroDelayWaitsForTheNextFrameAndEmptyActionIsLogged) {
    HeadlessEngine h;
    auto& owner = SceneObject::Create("O").AddComponent<Owner>();
    int runs = 0;
    owner.CallLater(0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    LogCapture capture;
    // The capture is open from before this call until after the step, and exactly one error naming
    // the owner's object may appear in that span.
    owner.CallLater(-1, nullptr);
    h.Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("'O'"));
}

// The count is 1 at the first wait and 2 after it, then holds until someone else raises it to 100,
// which ends at 101. The suspended routine keeps the pointer, so the int must live as long as the
// routine does.
Routine Counter(int* steps) {
    ++*steps;
    co_await WaitFrame{};
    ++*steps;
    co_await WaitUntil{[steps] { return *steps >= 100; }};
    ++*steps;
}

TEST(Routines, FirstStepRunsInsideStartThenOnePerFrame) {
    HeadlessEngine h;
    auto& owner = SceneObject::Create("O").AddComponent<Owner>();
    int steps = 0;
    RoutineHandle handle = owner.StartRoutine(Counter(&steps));
    EXPECT_TRUE(handle);
    EXPECT_EQ(steps, 1);
    h.Step();
    EXPECT_EQ(steps, 2);
    h.Step();
    EXPECT_EQ(steps, 2);
    // Writing the count does not wake the routine by itself; the condition is looked at in the
    // next step.
    steps = 100;
    h.Step();
    EXPECT_EQ(steps, 101);
}

// The tap demonstration: a hand that fades in flying to P while shrinking, a ring flash, a
// slide one unit right, a sudden reset and a 1.5 s rest; 2.801 s per loop, looping forever.
struct TapFixture {
    // Declared first so that the engine exists before the members below create their objects, and
    // is destroyed after them.
    HeadlessEngine h;
    SceneObject& hand = SceneObject::Create("Hand");
    Sprite& handSprite = hand.AddComponent<Sprite>();
    SceneObject& ringObj = SceneObject::Create("Ring", &hand);
    Sprite& ring = ringObj.AddComponent<Sprite>();
    glm::vec3 rest{-2, -3, 0}, p{1, 1, 0}, end{2, 1, 0};
    Sequence seq;

    TapFixture() {
        hand.SetPosition(rest);
        handSprite.SetAlpha(0);
        ring.SetAlpha(0);
        hand.SetLocalScale({1.5f, 1.5f, 1});
        seq = Tweens::NewSequence();
        // Append starts a tween at the end of the sequence and Join starts one together with the
        // last appended. That gives the fly-in at 0 to 0.6 s, the ring at 0.6 to 0.7, the slide at
        // 0.7 to 1.3, the reset at 1.3 to 1.301 and the rest until 2.801.
        seq.Append(Tweens::Move(hand, p, 0.6))
            .Join(FadeSprite(handSprite, 1, 0.6))
            .Join(Tweens::Scale(hand, {0.5f, 0.5f, 0.5f}, 0.6))
            .Append(FadeSprite(ring, 1, 0.1))
            .Join(Tweens::Scale(ringObj, {0.7f, 0.7f, 0.7f}, 0.1))
            .Append(Tweens::Move(hand, end, 0.6))
            .Append(Tweens::Move(hand, rest, 0.001))
            .Join(FadeSprite(handSprite, 0, 0.001))
            .Join(Tweens::Scale(hand, {1.5f, 1.5f, 1}, 0.001))
            .Join(FadeSprite(ring, 0, 0.001))
            .AppendInterval(1.5)
            .SetLoops(-1, LoopMode::Restart);
    }
    // Takes an absolute game time and covers the gap in a single step, so the times within one
    // test have to rise.
    void RunTo(double t) { h.engine.Step(t - h.engine.time()); }
};

TEST(Tweens, TapSequenceFollowsItsTimeline) {
    TapFixture f;
    EXPECT_NEAR(f.seq.Duration(), 2.801, 1e-9);
    f.h.Step(0);  // the frame it was made in: nothing moves yet
    ExpectNear(f.hand.position(), f.rest);
    f.RunTo(0.3);
    EXPECT_GT(f.handSprite.alpha(), 0.5f);  // OutQuad is ahead of linear halfway
    f.RunTo(0.6);
    ExpectNear(f.hand.position(), f.p);
    EXPECT_NEAR(f.handSprite.alpha(), 1, 1e-4);
    ExpectNear(f.hand.localScale(), {0.5f, 0.5f, 0.5f});
    // This one step spans the whole ring fade and the whole slide, so both have to reach their
    // ends though no frame fell inside them.
    f.RunTo(1.3);
    ExpectNear(f.hand.position(), f.end);
    EXPECT_NEAR(f.ring.alpha(), 1, 1e-4);
    f.RunTo(1.31);
    ExpectNear(f.hand.position(), f.rest);
    EXPECT_NEAR(f.handSprite.alpha(), 0, 1e-4);
    ExpectNear(f.hand.localScale(), {1.5f, 1.5f, 1});
    f.RunTo(2.8);
    ExpectNear(f.hand.position(), f.rest);
    // The second loop replays from the first loop's start values.
    f.RunTo(2.801 + 0.6);
    ExpectNear(f.hand.position(), f.p);
    EXPECT_NEAR(f.handSprite.alpha(), 1, 1e-4);
    EXPECT_EQ(f.seq.CompletedLoops(), 1);
}

TEST(Tweens, TapSequenceAtSixtyFramesASecondMatchesLargeSteps) {
    TapFixture f;
    // 6.202 s is two full loops plus the 0.6 s fly-in. Frames need not land exactly on that time,
    // hence the wider tolerance below.
    f.h.Seconds(2.801 * 2 + 0.6 + 1e-6);
    ExpectNear(f.hand.position(), f.p, 0.03f);
    EXPECT_EQ(f.seq.CompletedLoops(), 2);
}

TEST(Tweens, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    TapFixture f;
    f.RunTo(1.0);  // sliding
    glm::vec3 at = f.hand.position();
    f.seq.Kill();
    EXPECT_FALSE(f.seq.IsActive());
    f.hand.SetPosition(f.rest);
    f.RunTo(2.0);
    ExpectNear(f.hand.position(), f.rest);  // no longer moving
    (void)at;

    int completions = 0;
    auto t = Tweens::Move(f.hand, {5, 5, 0}, 1.0).OnComplete([&] { ++completions; });
    auto u = Tweens::Move(f.ringObj, {7, 7, 0}, 1.0).OnComplete([&] { ++completions; });
    f.RunTo(2.5);
    // Both moves run from 2.0 to 3.0 s and are halfway here. The plain Kill leaves the hand short
    // of x = 5 and reports nothing; Kill(true) puts the ring at its end and runs its OnComplete,
    // the one completion counted. The hand is the ring's parent, so the ring stays at (7, 7) only
    // because the hand has stopped as well.
    t.Kill();
    u.Kill(true);
    f.RunTo(4);
    EXPECT_EQ(completions, 1);
    ExpectNear(f.ringObj.position(), {7, 7, 0});
    EXPECT_LT(f.hand.position().x, 5);
    Tween empty;
    empty.Kill();  // a handle that was never set is harmless
}

TEST(Tweens, ATweenWhoseTargetIsDestroyedStopsWriting) {
    HeadlessEngine h;
    auto& o = SceneObject::Create("Target");
    int writes = 0, completions = 0;
    float value = 0;
    // The two functions say nothing about an object, so SetTarget is what ties this tween to the
    // life of o. It is destroyed after 10 of 60 frames, and the 120 that follow would be enough to
    // finish the tween.
    Tweens::To(std::function<float()>([&] { return value; }),
               std::function<void(float)>([&](float v) { value = v, ++writes; }), 1.0f, 1.0)
        .SetTarget(o)
        .OnComplete([&] { ++completions; });
    h.Frames(10);
    int before = writes;
    Destroy(o);
    h.Frames(120);
    EXPECT_LE(writes, before + 1);  // at most the frame of the destroy itself
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tweens, RelativeLoopsAndCallbacksInSequences) {
    HeadlessEngine h;
    auto& o = SceneObject::Create("O");
    // Each incremental loop goes on from where the last one ended: x goes 0 to 1, then 1 to 2, in
    // 1 s altogether.
    Tweens::Move(o, {1, 0, 0}, 0.5)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopMode::Incremental);
    int calls = 0;
    auto seq = Tweens::NewSequence();
    // One loop is 0.2 s with a callback at its very start and one at its very end. Three loops
    // make 6 calls in 0.6 s, so neither edge may be skipped or run twice when the loop wraps.
    seq.AppendInterval(0.2)
        .AppendCallback([&] { ++calls; })
        .InsertCallback(0, [&] { ++calls; })
        .SetLoops(3);
    h.Seconds(1.5);
    ExpectNear(o.position(), {2, 0, 0});
    EXPECT_EQ(calls, 6);
    EXPECT_FALSE(seq.IsActive());
}

TEST(Tweens, AThrowingCallbackIsLoggedAndOthersGoOn) {
    HeadlessEngine h;
    auto& o = SceneObject::Create("Loud");
    LogCapture capture;
    Tweens::Move(o, {1, 0, 0}, 0.1).OnComplete([] { throw std::runtime_error("callback broke"); });
    auto& other = SceneObject::Create("Quiet");
    // This move ends at 0.2 s, after the other's callback has thrown at 0.1 s, so reaching x = 1
    // shows that updates went on past the exception.
    Tweens::Move(other, {1, 0, 0}, 0.2);
    h.Seconds(0.5);
    EXPECT_TRUE(capture.Contains("callback broke"));
    EXPECT_TRUE(capture.Contains("'Loud'"));
    ExpectNear(other.position(), {1, 0, 0});
}

}  // namespace
}  // namespace engine
