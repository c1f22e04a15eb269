// initiate_test.cpp: the scene fade on its own: one fade at a time, the reload asked for once at
// full cover, the overlay kept across the load and removed once clear.
#include "game/flow/initiate.hpp"

#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::Fader;
using inkworm::Initiate;

// A scene without a game controller: the fade then reloads it by itself.
constexpr const char* kBareScene = "FlowTest_Bare";

class FadeTest : public flow_test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Scenes::Register(kBareScene, [] { engine::SceneObject::Create("Thing"); });
        h_.engine.LoadSceneNow(kBareScene);
        loads_ = 0;
    }
    float OverlayAlpha() const {
        const auto& overlay = h_.drawList().overlay;
        return overlay.empty() ? 0.0f : overlay.back().color.a;
    }
};

TEST_F(FadeTest, SpeedFourCoversInAboutFifteenFramesAndReloadsOnce) {
    engine::LogCapture log;
    Initiate::Fade("PlayScene", {0, 0, 0, 1}, 4);
    ASSERT_TRUE(Initiate::areWeFading);
    Fader* fader = Initiate::Current();
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->gameObject().survivesSceneLoad());
    EXPECT_EQ(fader->bg->color, glm::vec4(0, 0, 0, 1));

    int frames = 0;
    while (fader->alpha < 1 && frames < 100) {
        h_.Step();
        ++frames;
    }
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_TRUE(fader->startedLoading);
    // The overlay is drawn in screen space over the whole screen, as opaque as alpha says.
    ASSERT_FALSE(h_.drawList().overlay.empty());
    EXPECT_EQ(h_.drawList().overlay.back().size, glm::vec2(1080, 1920));
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);

    // The load lands at the end of the covering frame; alpha then falls again.
    h_.Frames(3);
    EXPECT_EQ(loads_, 1);
    EXPECT_TRUE(fader->isFadeIn);
    EXPECT_LT(fader->alpha, 1.0f);

    EXPECT_TRUE(StepUntil([] { return !Initiate::areWeFading; }, 2));
    h_.Step();
    EXPECT_EQ(engine::FindObject("Fader"), nullptr);
    EXPECT_EQ(loads_, 1);
    EXPECT_TRUE(log.Contains("Your scene has been loaded , and fading in has just ended"));
    EXPECT_EQ(OverlayAlpha(), 0.0f);
}

TEST_F(FadeTest, SecondRequestDuringAFadeIsRefusedAndANewOneWorksAfterwards) {
    engine::LogCapture log;
    Initiate::Fade("PlayScene", {0, 0, 0, 1}, 4);
    h_.Frames(5);
    Initiate::Fade("PlayScene", {1, 0, 0, 1}, 4);
    EXPECT_TRUE(log.Contains("Already Fading"));
    EXPECT_EQ(engine::FindObjectsOfType<Fader>().size(), 1u);

    EXPECT_TRUE(StepUntil([] { return !Initiate::areWeFading; }, 3));
    EXPECT_EQ(loads_, 1);

    h_.Step();
    log.Clear();
    Initiate::Fade("PlayScene", {0, 0, 0, 1}, 4);
    EXPECT_FALSE(log.Contains("Already Fading"));
    EXPECT_TRUE(StepUntil([] { return !Initiate::areWeFading; }, 3));
    EXPECT_EQ(loads_, 2);
}

TEST_F(FadeTest, OverlayRemovedEarlyDoesNotBlockLaterFades) {
    Initiate::Fade("PlayScene", {0, 0, 0, 1}, 4);
    h_.Frames(3);
    engine::Destroy(Initiate::Current()->gameObject());
    h_.Step();
    EXPECT_FALSE(Initiate::areWeFading);
}

TEST_F(FadeTest, MissingPartsAreReportedAndNothingFades) {
    engine::LogCapture log;
    auto& o = engine::SceneObject::Create("Fader");
    auto& fader = o.AddComponent<Fader>();
    fader.start = true;
    fader.fadeDamp = 4;
    fader.InitiateFader();
    EXPECT_TRUE(log.Contains("Something is missing please reimport the package."));
    h_.Frames(30);
    EXPECT_EQ(loads_, 0);
    EXPECT_EQ(fader.alpha, 0.0f);
}

}  // namespace
