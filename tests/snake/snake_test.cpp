// Tests of the snake on screen: the builder's set-up of segments and polyline over the
// board's position, and a position that changes under the snake being shown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/polyline.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;

// Each level is built in a fresh scene and compared entry by entry with the level's own snake
// list, in the rules, the segment objects and the polyline.
TEST(SnakeModel, BuilderSetsUpASegmentPerEntry) {
    const struct {
        const char* name;
        std::shared_ptr<CoilLevel> level;
    } cases[] = {
        {"single head", testing::LevelFromRows({"1", "c"}, {{0, 0}})},
        {"straight four", testing::Playground()},
        {"bent five", testing::LevelFromRows({"1111", "a111", "aaaa"},
                                             {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene s;
        s.Build(c.level);
        const Snake& snake = *s.snake;
        const std::size_t n = c.level->snake->size();
        ASSERT_EQ(s.grid->Rules().Length(), n) << s.State();
        // The head has no segment of its own, so five entries give four segments and a single head
        // gives an empty list.
        ASSERT_EQ(snake.snakeBodyPartList.size(), n - 1) << s.State();
        ASSERT_NE(snake.lineRenderer, nullptr);
        // Asserted, not expected, because the loop below reads points up to n - 1.
        ASSERT_EQ(snake.lineRenderer->positionCount(), static_cast<int>(n));
        EXPECT_EQ(snake.lineRenderer->GetPosition(0), snake.gameObject().position());
        for (std::size_t k = 0; k < n; ++k) {
            const Vec2i square = (*c.level->snake)[k]->vector;
            EXPECT_EQ(s.Entry(k), (Square{square.x, square.y})) << "entry " << k;
            if (k == 0) continue;
            // Entry k is segment k - 1: entry 1, next to the head, is the list's first.
            const SnakeCells* segment = snake.snakeBodyPartList[k - 1];
            EXPECT_EQ(s.Entry(k), segment->gridCoordinates) << "entry " << k;
            EXPECT_EQ(snake.lineRenderer->GetPosition(static_cast<int>(k)),
                      segment->gameObject().position())
                << "point " << k;
        }
    }
}

TEST(SnakeModel, APositionChangedUnderTheSnakeIsShownAndEndsAGrab) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 0.4f}});
    // Without a grab here, the later check that it ended would pass for nothing.
    ASSERT_TRUE(s.snake->Held());
    // The head ends on the last listed square, {1, 1}, and the first segment on the one before it,
    // {0, 1}.
    ASSERT_TRUE(s.grid->RestorePosition({true, {{0, 1}, {1, 1}}}));
    s.h.Step();
    EXPECT_FALSE(s.snake->Held());
    testing::Near(s.HeadPos(), {1, 1}, s.State());
    testing::Near(s.SegmentPos(0), {0, 1}, s.State());
    testing::Near(s.TailPos(), {1, 0}, s.State());
    EXPECT_EQ(s.snake->lineRenderer->GetPosition(0), s.snake->gameObject().position());
    // The finger still down moves nothing; its release judges nothing.
    int judged = 0;
    // Counting starts after the restore, so only the move and release below could raise it.
    ActionController::MoveWasStopped.Add(&judged, "count", [&judged] { ++judged; });
    // This square adjoins the head's, so a grab that survived could show up as a step.
    s.MoveTo({2, 1});
    s.Release();
    EXPECT_EQ(s.Entry(0), (Square{1, 1}));
    EXPECT_EQ(judged, 0);
}

}  // namespace
}  // namespace inkworm
