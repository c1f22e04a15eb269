// tutorial_controller_test.cpp: the first level's lesson in the play scene: when it starts,
// where the hand presses, and that the first put-down alone ends it.
#include "game/tutorial/tutorial_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/tutorial/hand.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace inkworm {
namespace {

class TutorialTest : public flow_test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        ActionController::TutorialStarted.Add(this, "count", [this] { ++started; });
        ActionController::PlayersInfoChanged.Add(this, "count", [this] { ++infoChanged; });
    }
    // The hub is cleared by every scene load, so the counters subscribe again after one.
    void LoadPlayScene(int level) {
        PlayerData::SetLevelNumber(level);
        SceneController::LoadScene("PlayScene");
        h.Step();
        ActionController::TutorialStarted.Add(this, "count", [this] { ++started; });
        ActionController::PlayersInfoChanged.Add(this, "count", [this] { ++infoChanged; });
        ASSERT_TRUE(GameController::Instance);
        ASSERT_TRUE(TutorialController::Instance);
    }
    Hand& hand() { return *engine::FindObjectOfType<Hand>(true); }
    bool handShown() { return hand().gameObject().activeInHierarchy(); }
    // Seconds since the game controller's first frame (the level starts there).
    void RunFor(double seconds) { h.Seconds(seconds); }

    int started = 0;
    int infoChanged = 0;
};

TEST_F(TutorialTest, LevelOneShowsTheTappingHandHalfASecondAfterItStarts) {
    PlayerData::SetNeedTutorial(true);
    LoadPlayScene(1);
    RunFor(0.45);
    EXPECT_FALSE(handShown());
    EXPECT_EQ(started, 0);
    RunFor(0.1);
    ASSERT_TRUE(handShown());
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(PlayerData::NeedTutorial());
    EXPECT_TRUE(hand().tapSequence.IsActive());

    Grid* grid = engine::FindObjectOfType<Grid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->snakeHead, nullptr);
    const glm::vec3 press = grid->snakeHead->transform().position() + glm::vec3(-0.25f, 0.25f, 0);
    EXPECT_NEAR(hand().endPositon.x, press.x + 1, 1e-4);
    EXPECT_NEAR(hand().endPositon.y, press.y, 1e-4);
    RunFor(0.6);  // the hand has flown in and presses next to the head
    EXPECT_NEAR(hand().transform().position().x, press.x, 0.05);
    EXPECT_NEAR(hand().transform().position().y, press.y, 0.05);
}

TEST_F(TutorialTest, LaterLevelsShowNoHand) {
    for (int level : {2, 3, 40}) {
        LoadPlayScene(level);
        RunFor(3);
        EXPECT_FALSE(handShown()) << "level " << level;
        EXPECT_EQ(started, 0) << "level " << level;
    }
}

TEST_F(TutorialTest, TheFirstPutDownEndsItOnceAndLaterOnesDoNothing) {
    LoadPlayScene(1);
    RunFor(1.5);  // in the middle of the slide
    ASSERT_TRUE(handShown());
    const glm::vec3 rest = hand().startPosition;

    ActionController::FigureWasPuttedDown();
    EXPECT_FALSE(handShown());
    EXPECT_EQ(infoChanged, 1);
    EXPECT_FALSE(hand().tapSequence.IsActive());
    EXPECT_NEAR(hand().transform().position().x, rest.x, 1e-4);
    EXPECT_NEAR(hand().transform().position().y, rest.y, 1e-4);

    ActionController::FigureWasPuttedDown();
    ActionController::FigureWasPuttedDown();
    RunFor(3);
    EXPECT_FALSE(handShown());
    EXPECT_EQ(infoChanged, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(TutorialTest, OtherEventsOfADragDoNotEndIt) {
    LoadPlayScene(1);
    RunFor(1);
    ASSERT_TRUE(handShown());
    // What a tail drag and a release raise; only a head step puts a figure down.
    ActionController::ButtonUp(false);
    ActionController::ButtonUp(true);
    RunFor(0.5);
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(hand().tapSequence.IsActive());
    EXPECT_EQ(infoChanged, 0);
}

TEST_F(TutorialTest, RestartingLevelOneShowsTheHandAgain) {
    LoadPlayScene(1);
    RunFor(1);
    ActionController::FigureWasPuttedDown();
    ASSERT_FALSE(handShown());
    LoadPlayScene(1);  // a failed level reloads the scene the same way
    RunFor(1);
    EXPECT_TRUE(handShown());
    EXPECT_EQ(started, 2);
}

TEST_F(TutorialTest, ASecondStartWhileRunningNeedsOnlyOnePutDown) {
    LoadPlayScene(1);
    RunFor(1);
    TutorialController::Instance->RunStartTutorial();
    EXPECT_EQ(started, 1);
    ActionController::FigureWasPuttedDown();
    EXPECT_FALSE(handShown());
    EXPECT_EQ(infoChanged, 1);
    // The no-op handler and the audio controller's step sound: the tutorial has let go.
    EXPECT_EQ(ActionController::FigureWasPuttedDown.Count(), 2);
}

TEST_F(TutorialTest, WithoutASnakeTheTutorialDoesNotStart) {
    engine::Scenes::Register("TutorialOnly", [] {
        auto& hand = engine::SceneObject::Create("TutorialHand");
        hand.SetActive(false);
        auto& controller =
            engine::SceneObject::Create("Tutorial").AddComponent<TutorialController>();
        controller.m_Hand = &hand.AddComponent<Hand>();
    });
    h.engine.LoadSceneNow("TutorialOnly");
    h.Step();
    engine::LogCapture log;
    TutorialController::Instance->RunStartTutorial();
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(engine::FindObjectOfType<Hand>(true)->gameObject().activeSelf());
    EXPECT_EQ(ActionController::FigureWasPuttedDown.Count(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace inkworm
