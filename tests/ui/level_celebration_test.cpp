// level_celebration_test.cpp: the verdict's moment on the board, in game time. A win on the
// second level, solved through the pointer, lets the body leave tail first, flashes the painted
// cells with sparks, then shows the text, all before the fade at 2.5 s; a failure marks the
// empty cells or the segments on a wrong colour before its message, all before the restart.
#include "game/ui/level_celebration.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/services/accessibility.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/pop_up_text.hpp"
#include "tests/board/board_positions.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace inkworm {
namespace {

class LevelCelebrationTest : public flow_test::FlowTest {
  protected:
    void StartLevel(int level) {
        PlayerData::SetLevelNumber(level);
        SceneController::LoadScene(kPlaySceneName);
        h_.Step();
        h_.Step();
        ASSERT_NE(GameController::Instance.get(), nullptr);
        ActionController::LevelEnded.Add(this, "ended", [this](int, bool win) {
            endedAt_ = engine::Time::timeAsDouble();
            won_ = win;
        });
        ActionController::RestartLevel.Add(
            this, "restart", [this](int) { restartAt_ = engine::Time::timeAsDouble(); });
    }
    Grid& grid() { return *GameController::Instance->grid; }
    glm::vec2 Screen(glm::vec2 world) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint({world, 0}));
    }
    // Drags the head through the squares in steps of a fifth of a square, a frame each.
    void DragHead(const std::vector<glm::vec2>& squares) {
        glm::vec2 at = squares.front();
        h_.platform.Press(Screen(at));
        h_.Step();
        for (std::size_t i = 1; i < squares.size(); ++i)
            for (int k = 1; k <= 5; ++k) {
                h_.platform.MoveTo(Screen(glm::mix(squares[i - 1], squares[i], k / 5.0f)));
                h_.Step();
            }
        h_.platform.Release();
        h_.Step();
    }
    engine::SceneObject* Message() {
        PopUpText* text = PopUpText::instance.get();
        return text && text->mText ? &text->mText->gameObject() : nullptr;
    }
    static int Count(const char* name) {
        int n = 0;
        for (auto* sprite : engine::FindObjectsOfType<engine::Sprite>())
            n += sprite->gameObject().name() == name;
        return n;
    }
    static float MaxAlpha(const char* name) {
        float a = 0;
        for (auto* sprite : engine::FindObjectsOfType<engine::Sprite>())
            if (sprite->gameObject().name() == name) a = std::max(a, sprite->color.a);
        return a;
    }

    double endedAt_ = -1;
    bool won_ = false;
    double restartAt_ = -1;
};

// With less motion asked for, the same moment only fades: nothing lifts and no sparks fly.
TEST_F(LevelCelebrationTest, AWinShowsThePaintedBoardThenTheTextAllBeforeTheFade) {
    for (const bool still : {false, true}) {
        SCOPED_TRACE(still ? "reduced motion" : "full motion");
        engine::Accessibility::SetReducedMotion(still);
        endedAt_ = -1;
        StartLevel(2);
        Snake& snake = *grid().snakeHead;
        // Tail first, the head last: the order the body leaves in.
        std::vector<engine::Sprite*> leaving;
        for (auto it = snake.snakeBodyPartList.rbegin(); it != snake.snakeBodyPartList.rend(); ++it)
            leaving.push_back((*it)->gameObject().GetComponent<engine::Sprite>());
        leaving.push_back(snake.gameObject().GetComponent<engine::Sprite>());
        ASSERT_EQ(leaving.size(), 4u);

        DragHead({{2, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}});
        ASSERT_GE(endedAt_, 0) << "the drag did not end the level";
        ASSERT_TRUE(won_);
        auto* celebration = engine::FindObjectOfType<LevelCelebration>();
        ASSERT_NE(celebration, nullptr);
        EXPECT_LT(celebration->Length(), 2.5);

        std::vector<double> gone(leaving.size(), -1);  // when each segment has faded out
        double textAt = -1, fadeAt = -1, effectsGoneAt = -1;
        float flashSeen = 0, sparkSeen = 0, grewMost = 1;
        int flashes = 0, sparks = 0;
        while (h_.engine.time() < endedAt_ + 3 && fadeAt < 0) {
            h_.Step();
            const double t = h_.engine.time() - endedAt_;
            for (std::size_t k = 0; k < leaving.size(); ++k)
                if (gone[k] < 0 && leaving[k]->color.a < 0.05f) gone[k] = t;
            if (textAt < 0 && Message() && Message()->activeInHierarchy()) textAt = t;
            flashSeen = std::max(flashSeen, MaxAlpha("Flash"));
            sparkSeen = std::max(sparkSeen, MaxAlpha("Spark"));
            flashes = std::max(flashes, Count("Flash"));
            sparks = std::max(sparks, Count("Spark"));
            for (engine::Sprite* s : leaving)
                grewMost = std::max(grewMost, s->gameObject().localScale().x);
            if (effectsGoneAt < 0 && t > 0.2 && Count("Flash") + Count("Spark") == 0)
                effectsGoneAt = t;
            if (Initiate::areWeFading) fadeAt = t;
        }
        for (std::size_t k = 1; k < gone.size(); ++k)
            EXPECT_GT(gone[k], gone[k - 1]) << "segment " << k << " left before the one behind it";
        EXPECT_GT(gone.front(), 0);
        // Every painted cell that a segment uncovered flashed, in its colour, with sparks.
        EXPECT_EQ(flashes, 4);
        EXPECT_GT(flashSeen, 0.5f);
        if (still) {
            EXPECT_EQ(sparks, 0);
            EXPECT_LE(grewMost, 1.1f + 1e-3f) << "no lift beyond the grab's own";
        } else {
            EXPECT_GT(sparkSeen, 0.5f);
            EXPECT_GT(grewMost, 1.2f);
        }
        EXPECT_GT(textAt, gone.back()) << "the text came before the board was seen";
        EXPECT_NEAR(textAt, celebration->TextDelay(), 2.0 / 60);
        EXPECT_GT(effectsGoneAt, textAt);
        // The specified wait still holds: the fade begins 2.5 s after the verdict, after it all.
        EXPECT_LT(effectsGoneAt, 2.5);
        EXPECT_NEAR(fadeAt, 2.5, 2.0 / 60);
        EXPECT_EQ(PlayerData::LevelNumber(), 3);
    }
    engine::Accessibility::SetReducedMotion(false);
}

TEST_F(LevelCelebrationTest, AFailureMarksWhatIsWrongBeforeItsMessageAndTheRestart) {
    struct Case {
        const char* name;
        bool leaveOneEmpty;
        bool wrongColour;
    };
    for (const Case c : {Case{"one cell left empty", true, false},
                         Case{"a segment on a wrong colour", false, true}}) {
        SCOPED_TRACE(c.name);
        endedAt_ = restartAt_ = -1;
        // Reached by moves: the head boxed in with cells left, or a painted board with
        // segments on wrong colours.
        StartLevel(5);
        ASSERT_TRUE(c.leaveOneEmpty ? testing::PlayToStuck(grid())
                                    : testing::PlayToWrongColours(grid()));
        const rules::Verdict verdict = grid().Rules().Judge();
        std::vector<glm::vec2> expected;
        for (const Square& at : verdict.cells) expected.emplace_back(at[0], at[1]);
        for (std::size_t k : verdict.segments)
            expected.emplace_back(grid().Rules().Entry(k)[0], grid().Rules().Entry(k)[1]);
        ASSERT_FALSE(expected.empty());
        ActionController::MoveWasStopped.Raise();
        ASSERT_GE(endedAt_, 0);
        ASSERT_FALSE(won_);

        // The marks show at once, on what is wrong and only there; the message waits.
        h_.Step();
        std::vector<glm::vec2> marks;
        for (auto* sprite : engine::FindObjectsOfType<engine::Sprite>())
            if (sprite->gameObject().name() == "Mark")
                marks.push_back(glm::vec2(sprite->gameObject().position()));
        auto order = [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(marks.begin(), marks.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(marks, expected);
        ASSERT_NE(Message(), nullptr);
        EXPECT_FALSE(Message()->activeInHierarchy());
        double textAt = -1, marksGoneAt = -1;
        while (h_.engine.time() < endedAt_ + 2 && restartAt_ < 0) {
            h_.Step();
            const double t = h_.engine.time() - endedAt_;
            if (textAt < 0 && Message()->activeInHierarchy()) textAt = t;
            if (marksGoneAt < 0 && Count("Mark") == 0) marksGoneAt = t;
        }
        EXPECT_NEAR(textAt, LevelCelebration::kMarksBeforeText, 2.0 / 60);
        EXPECT_GT(marksGoneAt, textAt);
        EXPECT_LT(marksGoneAt, restartAt_ - endedAt_);
        EXPECT_NEAR(restartAt_ - endedAt_, 1.5, 2.0 / 60);
    }
}

}  // namespace
}  // namespace inkworm
