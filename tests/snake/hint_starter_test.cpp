// hint_starter_test.cpp: the hint in the whole game: the play screen's button hints an unmoved
// snake at once and otherwise restarts the level, the reloaded level plays the hint by itself
// while the player data asks for it, and winning the level ends that.
#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/rules/level_position.hpp"
#include "game/snake/hint_playback.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/play_screen.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::ActionController;
using inkworm::GameController;
using inkworm::PlayerData;

// Drives the hint through the whole game by real button clicks and drags, counting the hint's
// start and end events. Those counters keep running across scene loads, so a test can tell a hint
// played in place from one replayed after a restart.
class HintButtonTest : public flow_test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        ResetHintEvents();
        ActionController::HintStarted.Add(this, "count", [this] { ++started_; });
        ActionController::HintEnded.Add(this, "count", [this] { ++ended_; });
    }
    void TearDown() override {
        // The listeners capture this fixture, which dies with the test, while the events are
        // static: a listener left behind would be called on a destroyed object.
        ResetHintEvents();
        FlowTest::TearDown();
    }
    static void ResetHintEvents() {
        ActionController::HintStarted.Reset();
        ActionController::HintEnded.Reset();
    }

    void StartLevel(int level) {
        PlayerData::SetLevelNumber(level);
        inkworm::SceneController::LoadScene(inkworm::kPlaySceneName);
        h_.Step();
        h_.Step();
        ASSERT_NE(GameController::Instance.get(), nullptr);
        ActionController::LevelEnded.Add(this, "won", [this](int, bool win) { won_ = win; });
    }
    inkworm::Grid& grid() { return *GameController::Instance->grid; }
    inkworm::Snake& snake() { return *grid().snakeHead; }
    // Tests call this again after the snake has moved and still index from the level's first step,
    // so it reads the starting layout in allSnakePos and not the live entries.
    std::vector<inkworm::Square> Walk() {
        return inkworm::rules::SolutionWalk(*grid().allSnakePos);
    }
    // Squares the first hint of a level plays, 4 for a snake of 18 for example. A further hint in
    // the same level shows more, so this length does not fit it.
    int K() { return inkworm::HintLength(static_cast<int>(grid().allSnakePos->size())); }
    inkworm::Square Head() { return grid().Rules().Head(); }
    static inkworm::Square Sq(inkworm::Vec2i v) { return {v.x, v.y}; }

    // A failed ASSERT here leaves only this helper, not the test that called it.
    void ClickHint() {
        engine::SceneObject* button = engine::FindObject("Hint");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy());
        h_.Step();
        const glm::vec2 p = button->GetComponent<engine::RectBox>()->frame().Center();
        // Press and release fall in separate steps so that each frame sees one pointer change, as
        // in a real click.
        h_.platform.Press(p);
        h_.Step();
        h_.platform.Release(p);
        h_.Step();
    }
    // Drags the head through the walk squares [from, to) and lets go.
    void DragHead(std::size_t from, std::size_t to) {
        const std::vector<inkworm::Square> walk = Walk();
        glm::vec2 at(snake().gameObject().position());
        auto screen = [](glm::vec2 w) {
            return glm::vec2(engine::Camera::main()->WorldToScreenPoint({w, 0}));
        };
        h_.platform.Press(screen(at));
        h_.Step();
        for (std::size_t j = from; j < to; ++j) {
            const glm::vec2 target{static_cast<float>(walk[j][0]), static_cast<float>(walk[j][1])};
            while (glm::distance(at, target) > 1e-4f) {
                const float left = glm::distance(at, target);
                // Moves at most 0.2 units a step, so a neighbouring square takes about five steps.
                // The last one lands exactly on the target, which ends the loop and keeps rounding
                // from adding up over a long walk.
                at = left <= 0.2f ? target : at + (target - at) * (0.2f / left);
                h_.platform.MoveTo(screen(at));
                h_.Step();
            }
        }
        h_.platform.Release(screen(at));
        h_.Step();
    }

    int started_ = 0, ended_ = 0;
    bool won_ = false;
};

TEST_F(HintButtonTest, OnAnUnmovedSnakeTheButtonHintsInPlace) {
    StartLevel(5);
    const int loadsBefore = loads_;
    ClickHint();
    EXPECT_TRUE(PlayerData::IsHint());
    h_.Seconds(0.3);
    ClickHint();  // input is paused while the hint plays: neither a second hint nor a restart
    ASSERT_TRUE(StepUntil([this] { return ended_ == 1; }));
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(loads_, loadsBefore);
    // K squares played from the start leave the head on index K - 1.
    EXPECT_EQ(Head(), (Walk()[static_cast<std::size_t>(K() - 1)]));
}

TEST_F(HintButtonTest, AfterAMoveTheButtonHintsFromThereAndEveryStartHintsUntilTheWin) {
    StartLevel(40);
    DragHead(0, 1);
    h_.Seconds(0.5);
    ASSERT_EQ(Head(), (Walk()[0]));
    const int loadsBefore = loads_;
    ClickHint();
    EXPECT_TRUE(PlayerData::IsHint());
    // No reload: the hint goes on from the square the player reached.
    ASSERT_TRUE(StepUntil([this] { return ended_ == 1; }));
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(loads_, loadsBefore);
    const std::size_t k = static_cast<std::size_t>(K());
    // The drag took index 0 and the hint played K squares more, indices 1 to K.
    EXPECT_EQ(Head(), (Walk()[k]));
    // The wish for a hint is still set, yet it must not set off a second one without a restart.
    h_.Seconds(3);
    EXPECT_EQ(started_, 1);

    // Any restart replays it from the start (a failed move raises the same RestartLevel).
    ActionController::RestartLevel.Raise(PlayerData::LevelNumber());
    ASSERT_TRUE(StepUntil([&] { return loads_ == loadsBefore + 1; }));
    ASSERT_TRUE(StepUntil([this] { return ended_ == 2; }));
    // One square short of the earlier result, because the reload dropped the player's own step.
    // The length is K again, so the reloaded level counts its hints afresh.
    EXPECT_EQ(Head(), (Walk()[k - 1]));

    // The player takes it from there; the win clears the wish and the next level starts plain.
    ActionController::LevelEnded.Add(this, "won", [this](int, bool win) { won_ = win; });
    // The head stands on index k - 1, so the drag goes on at k and runs to the last square, which
    // wins.
    DragHead(k, Walk().size());
    EXPECT_TRUE(won_);
    EXPECT_FALSE(PlayerData::IsHint());
    EXPECT_EQ(PlayerData::LevelNumber(), 41);
    ASSERT_TRUE(StepUntil([&] { return loads_ == loadsBefore + 2; }));
    h_.Seconds(3);
    // Still two, the click and the restart: level 41 played none.
    EXPECT_EQ(started_, 2);
}

TEST_F(HintButtonTest, ADialogOpenedDuringTheHintKeepsPlayPausedWhenTheHintEnds) {
    StartLevel(5);
    ClickHint();
    h_.Seconds(0.3);
    inkworm::Dialog::OpenDialog("Menu");
    ASSERT_TRUE(StepUntil([this] { return ended_ == 1; }));
    h_.Seconds(0.5);
    const auto* input = engine::FindObjectOfType<inkworm::InputController>();
    ASSERT_NE(input, nullptr);
    // The hint lifts its own pause when it ends, which must not undo the one the open dialog
    // needs.
    EXPECT_TRUE(input->isPause);
    // No frame runs inside this loop, so it ends only if CloseDialog takes the dialog off the list
    // at once.
    while (!inkworm::Dialog::activeDialogs.empty())
        inkworm::Dialog::CloseDialog(inkworm::Dialog::activeDialogs.back()->mDialogName);
    h_.Seconds(0.5);
    EXPECT_FALSE(input->isPause);
}

TEST_F(HintButtonTest, LevelOneHasNoHintButton) {
    StartLevel(1);
    const auto* screen = engine::FindObjectOfType<inkworm::PlayScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->mHint, nullptr);
    // The screen keeps its button object but inactive, and the lookup by name that ClickHint uses
    // must then find nothing.
    EXPECT_FALSE(screen->mHint->activeInHierarchy());
    EXPECT_EQ(engine::FindObject("Hint"), nullptr);
}

}  // namespace
