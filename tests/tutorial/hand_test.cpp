// hand_test.cpp: the hand's two demonstrations on the timeline, and stopping them.
#include "game/tutorial/hand.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/scenes/play_scene_parts.hpp"

namespace inkworm {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The scene's own hand, shown, as the tutorial part of "PlayScene" builds it.
struct HandFixture {
    engine::HeadlessEngine h;
    Hand* hand = nullptr;
    glm::vec3 rest{};
    const glm::vec3 p{2, 3, 0};

    HandFixture() {
        scene_parts::BuildTutorial();
        hand = engine::FindObjectOfType<Hand>(true);
        hand->gameObject().SetActive(true);
        rest = hand->transform().position();
    }
    engine::Sprite& image() { return *hand->mHand; }
    engine::Sprite& ring() { return *hand->mRing; }
    glm::vec3 imageScale() { return image().gameObject().localScale(); }
    glm::vec3 at() { return hand->transform().position(); }
    void RunTo(double t) { h.engine.Step(t - h.engine.time()); }
};

TEST(Hand, StartPositionIsWhereTheHandWasCreated) {
    HandFixture f;
    ExpectNear(f.hand->startPosition, f.rest);
    ASSERT_NE(f.hand->mHand.get(), nullptr);
    ASSERT_NE(f.hand->mRing.get(), nullptr);
    EXPECT_NE(f.hand->mHand.get(), f.hand->mRing.get());
    EXPECT_FALSE(f.hand->tapSequence);
    EXPECT_FALSE(f.hand->tapAndHoldSequence);
}

TEST(Hand, TapFollowsItsTimelineAndLoopsEvery2801Milliseconds) {
    HandFixture f;
    int tapActions = 0;
    f.image().SetAlpha(0.7f);  // whatever it showed before, the tap starts from nothing
    f.hand->StartTap([&] { ++tapActions; }, f.p);
    ExpectNear(f.hand->endPositon, f.p + glm::vec3(1, 0, 0));

    f.h.Step(0);
    ExpectNear(f.at(), f.rest);
    EXPECT_EQ(f.image().alpha(), 0);
    EXPECT_EQ(f.ring().alpha(), 0);
    ExpectNear(f.imageScale(), {1.5f, 1.5f, 1});

    f.RunTo(0.6);
    ExpectNear(f.at(), f.p);
    EXPECT_NEAR(f.image().alpha(), 1, 1e-4);
    ExpectNear(f.imageScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(f.ring().alpha(), 0);

    f.RunTo(0.7);
    EXPECT_NEAR(f.ring().alpha(), 1, 1e-4);
    ExpectNear(f.ring().gameObject().localScale(), {0.7f, 0.7f, 0.7f});
    ExpectNear(f.at(), f.p);

    f.RunTo(1.0);  // sliding right, between P and the end
    EXPECT_GT(f.at().x, f.p.x + 0.1f);
    EXPECT_LT(f.at().x, f.p.x + 0.99f);
    EXPECT_NEAR(f.at().y, f.p.y, 1e-4);

    f.RunTo(1.3);
    ExpectNear(f.at(), f.p + glm::vec3(1, 0, 0));

    f.RunTo(1.302);
    ExpectNear(f.at(), f.rest);
    EXPECT_NEAR(f.image().alpha(), 0, 1e-4);
    EXPECT_NEAR(f.ring().alpha(), 0, 1e-4);
    ExpectNear(f.imageScale(), {1.5f, 1.5f, 1});

    f.RunTo(2.8);  // still resting: the first loop is not over
    ExpectNear(f.at(), f.rest);
    EXPECT_EQ(f.hand->tapSequence.CompletedLoops(), 0);
    f.RunTo(2.802);
    EXPECT_EQ(f.hand->tapSequence.CompletedLoops(), 1);

    // The second loop replays the first, ring scale included.
    f.RunTo(2.801 + 0.6);
    ExpectNear(f.at(), f.p);
    EXPECT_NEAR(f.image().alpha(), 1, 1e-4);
    ExpectNear(f.ring().gameObject().localScale(), {1, 1, 1});
    f.RunTo(2.801 + 1.3);
    ExpectNear(f.at(), f.p + glm::vec3(1, 0, 0));

    f.RunTo(20);
    EXPECT_TRUE(f.hand->tapSequence.IsActive());
    EXPECT_EQ(tapActions, 0);  // an endless loop never completes
}

TEST(Hand, StopAllDuringTheSlideLeavesTheHandAtRest) {
    HandFixture f;
    f.hand->StartTap([] {}, f.p);
    f.RunTo(1.0);
    float alphaAtStop = f.image().alpha();
    f.hand->StopAll();
    ExpectNear(f.at(), f.rest);
    EXPECT_FALSE(f.hand->tapSequence.IsActive());
    for (double t : {1.2, 2.0, 3.5, 6.0}) {  // where the next loops would have flown
        f.RunTo(t);
        ExpectNear(f.at(), f.rest);
    }
    EXPECT_EQ(f.image().alpha(), alphaAtStop);  // the caller hides the hand
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST(Hand, StopAllBeforeAnyStartOnlyMovesTheHandHome) {
    HandFixture f;
    f.hand->transform().SetPosition({7, 8, 0});
    f.image().SetAlpha(0.4f);
    f.hand->StopAll();
    ExpectNear(f.at(), f.rest);
    EXPECT_EQ(f.image().alpha(), 0.4f);
    EXPECT_FALSE(f.hand->tapSequence);
    EXPECT_FALSE(f.hand->tapAndHoldSequence);
}

TEST(Hand, StopAllEndsBothDemonstrationsWhenBothRun) {
    HandFixture f;
    int holds = 0;
    f.hand->StartTap([] {}, f.p);
    f.hand->StartTapAndHold([&] { ++holds; }, [&] { ++holds; }, f.p);
    f.RunTo(0.5);
    f.hand->StopAll();
    f.RunTo(10);
    ExpectNear(f.at(), f.rest);
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(f.hand->tapSequence.IsActive());
    EXPECT_FALSE(f.hand->tapAndHoldSequence.IsActive());
}

TEST(Hand, TapAndHoldCallsBothActionsOncePerLoopElevenTenthsApart) {
    HandFixture f;
    std::vector<double> starts, ends;
    f.hand->transform().SetPosition({9, 9, 0});  // it begins at rest wherever it was
    f.hand->StartTapAndHold([&] { starts.push_back(engine::Time::time()); },
                            [&] { ends.push_back(engine::Time::time()); }, f.p);
    ExpectNear(f.at(), f.rest);
    EXPECT_NEAR(f.hand->tapAndHoldSequence.Duration(), 3.9, 1e-9);

    f.h.Seconds(3 * 3.9 + 0.5);  // at 60 frames a second, as the game plays it
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_EQ(ends.size(), 3u);
    // A callback fires in the first frame at or after its time; game time adds its own rounding.
    const double frame = 1.5 / 60;
    for (int loop = 0; loop < 3; ++loop) {
        EXPECT_NEAR(starts[loop], 3.9 * loop + 0.8, frame) << "loop " << loop;
        EXPECT_NEAR(ends[loop] - starts[loop], 1.1, frame) << "loop " << loop;
    }
}

TEST(Hand, TapAndHoldPressesAtThePointAndPulsesTheRing) {
    HandFixture f;
    f.hand->StartTapAndHold([] {}, [] {}, f.p);
    f.RunTo(0.6);
    ExpectNear(f.at(), f.p);
    EXPECT_NEAR(f.image().alpha(), 1, 1e-4);
    f.RunTo(0.7);  // first pulse at full opacity
    EXPECT_NEAR(f.ring().alpha(), 1, 1e-4);
    f.RunTo(1.099);  // and all but gone again, grown to twice its size
    EXPECT_NEAR(f.ring().alpha(), 0, 1e-4);
    ExpectNear(f.ring().gameObject().localScale(), {2, 2, 2});
    f.RunTo(1.1);  // the second pulse starts over from its first values
    ExpectNear(f.ring().gameObject().localScale(), {1, 1, 1});
    f.RunTo(1.2);
    EXPECT_NEAR(f.ring().alpha(), 1, 1e-4);
    f.RunTo(1.5);
    ExpectNear(f.imageScale(), {0.7f, 0.7f, 0.7f});
    f.RunTo(2.4);
    ExpectNear(f.at(), f.rest);
    EXPECT_NEAR(f.image().alpha(), 0, 1e-4);
    ExpectNear(f.imageScale(), {1, 1, 1});
}

TEST(Hand, TapAndHoldWithoutActionsRunsQuietly) {
    HandFixture f;
    engine::LogCapture log;
    f.hand->StartTapAndHold({}, {}, f.p);
    f.RunTo(4.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(f.hand->tapAndHoldSequence.IsActive());
}

}  // namespace
}  // namespace inkworm
