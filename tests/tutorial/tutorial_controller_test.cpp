// tutorial_controller_test.cpp: the first levels' lessons in the play scene: when each starts,
// where the hand presses, what ends each, the skip button, and that a lesson done is never
// shown again.
#include "game/tutorial/tutorial_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/localization.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/rules/position.hpp"
#include "game/snake/snake.hpp"
#include "game/tutorial/hand.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace inkworm {
namespace {

class TutorialTest : public flow_test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        ActionController::TutorialStarted.Add(this, "count", [this] { ++started_; });
        ActionController::PlayersInfoChanged.Add(this, "count", [this] { ++infoChanged_; });
    }
    // The hub is cleared by every scene load, so the counters subscribe again after one.
    void LoadPlayScene(int level) {
        PlayerData::SetLevelNumber(level);
        SceneController::LoadScene("PlayScene");
        h_.Step();
        ActionController::TutorialStarted.Add(this, "count", [this] { ++started_; });
        ActionController::PlayersInfoChanged.Add(this, "count", [this] { ++infoChanged_; });
        ASSERT_TRUE(GameController::Instance);
        ASSERT_TRUE(TutorialController::Instance);
    }
    Hand& hand() { return *engine::FindObjectOfType<Hand>(true); }
    bool handShown() { return hand().gameObject().activeInHierarchy(); }
    // Seconds since the game controller's first frame (the level starts there).
    void RunFor(double seconds) { h_.Seconds(seconds); }

    int started_ = 0;
    int infoChanged_ = 0;
};

TEST_F(TutorialTest, LevelOneShowsTheTappingHandHalfASecondAfterItStarts) {
    PlayerData::SetNeedTutorial(true);
    LoadPlayScene(1);
    RunFor(0.45);
    EXPECT_FALSE(handShown());
    EXPECT_EQ(started_, 0);
    RunFor(0.1);
    ASSERT_TRUE(handShown());
    EXPECT_EQ(started_, 1);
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

// Level 2 teaches the colour rule in words alone; level 3 waits for a first move; later
// levels teach nothing.
TEST_F(TutorialTest, LevelTwoTeachesTheColoursInWordsAndLaterLevelsNothing) {
    LoadPlayScene(2);
    RunFor(0.6);
    TutorialController& lessons = *TutorialController::Instance;
    EXPECT_EQ(lessons.Showing(), TutorialController::Lesson::Colours);
    EXPECT_FALSE(handShown());
    ASSERT_NE(lessons.lessonText, nullptr);
    EXPECT_EQ(lessons.lessonText->text, engine::Localization::Get("lesson_colours"));
    EXPECT_TRUE(lessons.lessonPanel->activeInHierarchy());
    EXPECT_FALSE(lessons.mHeader->activeSelf());
    EXPECT_EQ(engine::Accessibility::History().back(), engine::Localization::Get("lesson_colours"));
    // Seen through to the win, it is done.
    ActionController::LevelEnded(2, true);
    EXPECT_EQ(lessons.Showing(), TutorialController::Lesson::None);
    EXPECT_TRUE(TutorialController::Done(TutorialController::Lesson::Colours));
    EXPECT_FALSE(lessons.lessonPanel->activeSelf());
    EXPECT_TRUE(lessons.mHeader->activeSelf());

    for (int level : {3, 40}) {
        started_ = 0;
        LoadPlayScene(level);
        RunFor(3);
        EXPECT_FALSE(handShown()) << "level " << level;
        EXPECT_EQ(started_, 0) << "level " << level;
    }
}

// On level 3 the first head move brings the tail's lesson: the hand presses and holds the
// tail; the first tail move ends it for good.
TEST_F(TutorialTest, TheTailLessonFollowsTheFirstHeadMoveOnLevelThreeAndEndsWithATailMove) {
    LoadPlayScene(3);
    RunFor(1);
    ASSERT_FALSE(handShown());
    ActionController::FigureWasPuttedDown();
    TutorialController& lessons = *TutorialController::Instance;
    EXPECT_EQ(lessons.Showing(), TutorialController::Lesson::Tail);
    ASSERT_TRUE(handShown());
    EXPECT_TRUE(hand().tapAndHoldSequence.IsActive());
    const Square tail = engine::FindObjectOfType<Grid>()->Rules().Tail();
    RunFor(0.6);  // flown in: pressing next to the tail
    EXPECT_NEAR(hand().transform().position().x, tail[0] - 0.25f, 0.05);
    EXPECT_NEAR(hand().transform().position().y, tail[1] + 0.25f, 0.05);
    ActionController::FigureWasPuttedDown();  // later head moves change nothing
    EXPECT_EQ(started_, 1);
    ActionController::TailWasMoved();
    EXPECT_FALSE(handShown());
    EXPECT_TRUE(TutorialController::Done(TutorialController::Lesson::Tail));
    LoadPlayScene(3);
    RunFor(1);
    ActionController::FigureWasPuttedDown();
    EXPECT_FALSE(handShown());
    EXPECT_EQ(TutorialController::Instance->Showing(), TutorialController::Lesson::None);
}

// The panel's button skips the lesson on show, which is stored as done like a finished one.
TEST_F(TutorialTest, TheLessonsButtonSkipsItForGood) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadPlayScene(level);
        RunFor(0.6);
        engine::SceneObject* skip = engine::FindObject("Lesson_Skip");
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(skip->activeInHierarchy());
        skip->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(TutorialController::Instance->Showing(), TutorialController::Lesson::None);
        EXPECT_FALSE(handShown());
        EXPECT_FALSE(TutorialController::Instance->lessonPanel->activeSelf());
        LoadPlayScene(level);
        RunFor(1);
        EXPECT_EQ(TutorialController::Instance->Showing(), TutorialController::Lesson::None);
        EXPECT_FALSE(handShown());
        EXPECT_FALSE(TutorialController::Instance->lessonPanel->activeInHierarchy());
    }
}

TEST_F(TutorialTest, TheFirstPutDownEndsItOnceAndLaterOnesDoNothing) {
    LoadPlayScene(1);
    RunFor(1.5);  // in the middle of the slide
    ASSERT_TRUE(handShown());
    const glm::vec3 rest = hand().startPosition;

    ActionController::FigureWasPuttedDown();
    EXPECT_FALSE(handShown());
    EXPECT_EQ(infoChanged_, 1);
    EXPECT_FALSE(hand().tapSequence.IsActive());
    EXPECT_NEAR(hand().transform().position().x, rest.x, 1e-4);
    EXPECT_NEAR(hand().transform().position().y, rest.y, 1e-4);

    ActionController::FigureWasPuttedDown();
    ActionController::FigureWasPuttedDown();
    RunFor(3);
    EXPECT_FALSE(handShown());
    EXPECT_EQ(infoChanged_, 1);
    EXPECT_EQ(started_, 1);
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
    EXPECT_EQ(infoChanged_, 0);
}

// A lesson shows until it is done: level 1 left before its first move shows the hand again;
// once the head has moved, a restart opens on the header and no hand.
TEST_F(TutorialTest, LevelOneTeachesUntilTheFirstMoveAndNeverAfter) {
    LoadPlayScene(1);
    RunFor(1);
    ASSERT_TRUE(handShown());
    started_ = 0;
    LoadPlayScene(1);
    RunFor(1);
    EXPECT_TRUE(handShown());
    EXPECT_EQ(started_, 1);
    ActionController::FigureWasPuttedDown();
    ASSERT_FALSE(handShown());
    EXPECT_TRUE(TutorialController::Done(TutorialController::Lesson::Painting));
    started_ = 0;
    LoadPlayScene(1);  // a failed level reloads the scene the same way
    RunFor(1);
    EXPECT_FALSE(handShown());
    EXPECT_EQ(started_, 0);
    EXPECT_FALSE(TutorialController::Instance->lessonPanel->activeSelf());
    EXPECT_TRUE(TutorialController::Instance->mHeader->activeSelf());
}

TEST_F(TutorialTest, ASecondStartWhileRunningNeedsOnlyOnePutDown) {
    LoadPlayScene(1);
    RunFor(1);
    TutorialController::Instance->RunStartTutorial();
    EXPECT_EQ(started_, 1);
    ActionController::FigureWasPuttedDown();
    EXPECT_FALSE(handShown());
    EXPECT_EQ(infoChanged_, 1);
    // The no-op handler and the audio controller's step sound: the tutorial has let go.
    EXPECT_EQ(ActionController::FigureWasPuttedDown.Count(), 2);
}

TEST_F(TutorialTest, WithoutASnakeTheTutorialDoesNotStart) {
    engine::Scenes::Register("TutorialOnly", [] {
        auto& hand = engine::SceneObject::Create("TutorialHand");
        hand.SetActive(false);
        auto& controller =
            engine::SceneObject::Create("Tutorial").AddComponent<TutorialController>();
        controller.mHand = &hand.AddComponent<Hand>();
    });
    h_.engine.LoadSceneNow("TutorialOnly");
    h_.Step();
    engine::LogCapture log;
    TutorialController::Instance->RunStartTutorial();
    EXPECT_EQ(started_, 0);
    EXPECT_FALSE(engine::FindObjectOfType<Hand>(true)->gameObject().activeSelf());
    EXPECT_EQ(ActionController::FigureWasPuttedDown.Count(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace inkworm
