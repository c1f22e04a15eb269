// Tests of the snake's body model (entries, body parts, polyline) and of the routines that pull
// it back through a list of positions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/core/time.hpp"
#include "engine/render/polyline.hpp"
#include "game/snake/input_controller.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;

// The list is shared because a return routine runs on over later frames, when the temporary made
// in the caller's expression is gone.
Snake::PositionList Positions(std::vector<glm::vec3> points) {
    return std::make_shared<std::vector<glm::vec3>>(std::move(points));
}

// Records the game time of every PauseGame(false) and stops listening when it goes away.
struct ResumeLog {
    // The hub keeps a handler that holds this object's address, so the object must stay where it
    // was built.
    ResumeLog() {
        ActionController::PauseGame.Add(this, "resume-log", [this](bool pause) {
            if (!pause) times.push_back(engine::Time::timeAsDouble());
        });
    }
    // Owner and name must match those given to Add, or the hub would keep a handler pointing at a
    // dead object.
    ~ResumeLog() { ActionController::PauseGame.Remove(this, "resume-log"); }
    std::vector<double> times;
};

// Entries and segments are compared as references, not only by value: at set-up each entry is the
// very array its segment holds, so a write through one shows in the other. The single head covers
// the case with no body parts.
TEST(SnakeModel, BuilderSetUpSharesEntriesWithTheSegments) {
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
        // The head is not in the body part list, hence n entries but n - 1 parts. The sizes are
        // asserted first because the loop below indexes by them.
        ASSERT_EQ(snake.snakePositions.size(), n) << s.State();
        ASSERT_EQ(snake.snakeBodyPartList.size(), n - 1) << s.State();
        EXPECT_EQ(snake.snakePositions[0], snake.m_gridCoordinates)
            << "entry 0 is the head's array";
        ASSERT_NE(snake.lineRenderer, nullptr);
        ASSERT_EQ(snake.lineRenderer->positionCount(), static_cast<int>(n));
        EXPECT_EQ(snake.lineRenderer->GetPosition(0), snake.gameObject().position());
        for (std::size_t k = 0; k < n; ++k) {
            const Vec2i square = (*c.level->snake)[k]->Vector;
            EXPECT_EQ(*snake.snakePositions[k], (Square{square.x, square.y})) << "entry " << k;
            // Entry 0 was checked above, and k - 1 would wrap round for it, as k is unsigned.
            if (k == 0) continue;
            const SnakeCells* segment = snake.snakeBodyPartList[k - 1];
            EXPECT_EQ(snake.snakePositions[k], segment->m_gridCoordinates) << "entry " << k;
            EXPECT_EQ(snake.lineRenderer->GetPosition(static_cast<int>(k)),
                      segment->gameObject().position())
                << "point " << k;
        }
    }
}

// A match needs both the same array as an entry from index 2 on and the asked square in it. So the
// tail's array fails with (2,0), and a new array holding (3,0) fails although its numbers are
// right.
TEST(SnakeModel, ContainsInSnakePositionSkipsHeadAndNeck) {
    BoardScene s;
    s.Build(testing::Playground());  // entries (0,0) (1,0) (2,0) (3,0)
    const std::vector<SquareRef>& e = s.snake->snakePositions;
    const struct {
        const char* name;
        SquareRef entry;
        Square check;
        bool expected;
    } cases[] = {
        {"head with its square", e[0], {0, 0}, false},
        {"neck with its square", e[1], {1, 0}, false},
        {"third with its square", e[2], {2, 0}, true},
        {"tail with its square", e[3], {3, 0}, true},
        {"tail with another square", e[3], {2, 0}, false},
        {"equal array that is no entry", NewSquare(3, 0), {3, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.snake->ContainsInSnakePosition(c.entry, c.check), c.expected) << c.name;
}

TEST(SnakeModel, SetGridCoordinatesInsertsANewHeadEntry) {
    BoardScene s;
    s.Build(testing::Playground());
    Snake& snake = *s.snake;
    // The head stands between squares on purpose: polyline point 0 must take this world position,
    // not the square (1,1) that the last call sets.
    const glm::vec3 headAt{0.5f, 1.5f, snake.gameObject().position().z};
    snake.gameObject().SetPosition(headAt);
    const SquareRef oldHead = snake.m_gridCoordinates;
    const Square moves[] = {{0, 1}, {1, 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        // The second C in this name and in GridСoordinates is a Cyrillic letter, so the names must
        // be copied, not retyped with a Latin C.
        snake.SetGridСoordinates(moves[i][0], moves[i][1]);
        // Each call adds one entry and drops none: the four become five, then six.
        ASSERT_EQ(snake.snakePositions.size(), 5 + i) << s.State();
        EXPECT_EQ(snake.snakePositions[0], snake.m_gridCoordinates);
        EXPECT_EQ(*snake.m_gridCoordinates, moves[i]);
        EXPECT_EQ(snake.GridСoordinates(), glm::vec2(moves[i][0], moves[i][1]));
    }
    EXPECT_EQ(*snake.snakePositions[1], moves[0]);
    // Compared by reference: the old head array itself moves from index 0 to index 2, and no copy
    // is made.
    EXPECT_EQ(snake.snakePositions[2], oldHead) << "earlier entries move back";
    EXPECT_EQ(snake.lineRenderer->GetPosition(0), headAt);
}

// Rounding goes to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
TEST(SnakeModel, UpdatePositionsRoundsSegmentsHalfToEven) {
    const struct {
        glm::vec2 world;
        Square entry;
    } cases[] = {
        {{2.5f, 3.5f}, {2, 4}},
        {{3.5f, -0.5f}, {4, 0}},
        {{-1.5f, 0.49f}, {-2, 0}},
    };
    BoardScene s;
    s.Build(testing::Playground());
    Snake& snake = *s.snake;
    SnakeCells& neck = *snake.snakeBodyPartList[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(SquareText(c.entry));
        // Only the object is moved, not its square, so the new entry can come from nothing but the
        // world position.
        neck.gameObject().SetPosition({c.world, 0});
        snake.updatePositions();
        // The entries are rebuilt, not added to, so repeated calls keep the count at four.
        ASSERT_EQ(snake.snakePositions.size(), 4u) << s.State();
        EXPECT_EQ(snake.snakePositions[0], snake.m_gridCoordinates);
        EXPECT_EQ(*snake.snakePositions[1], c.entry) << s.State();
        // After a rebuild the neck's entry no longer shares the segment's array, unlike at set-up,
        // while entry 0 is still the head's own.
        EXPECT_NE(snake.snakePositions[1], neck.m_gridCoordinates) << "a fresh array";
        EXPECT_EQ(*snake.snakePositions[3], (Square{3, 0})) << s.State();
    }
}

// The playground snake with input paused, as a hint hands it to the return routines.
class SnakeReturn : public ::testing::Test {
  protected:
    // The scene has to exist before the input controller can be found in it. The pause comes last,
    // and ResumeLog ignores it because it records only false.
    void SetUp() override {
        s.Build(testing::Playground());
        input = engine::FindObjectOfType<InputController>();
        ASSERT_NE(input, nullptr);
        ActionController::PauseGame.Raise(true);
    }
    BoardScene s;
    // Declared after the scene, so it is destroyed first and leaves the hub while the scene still
    // exists.
    ResumeLog resumed;
    InputController* input = nullptr;
};

TEST_F(SnakeReturn, EmptyListRebuildsEntriesThenResumesInput) {
    ASSERT_TRUE(input->isPause);
    // The neck is put off its entry (1,0), so a rebuild of the entries becomes visible.
    s.snake->snakeBodyPartList[0]->gameObject().SetPosition({1, 1, 0});

    const double t0 = engine::Time::timeAsDouble();
    s.snake->StartRoutine(s.snake->MoveAlongPositions(Positions({})));
    // No frame has run yet: the routine rebuilds the entries in its first part, inside
    // StartRoutine, and only then waits.
    EXPECT_EQ(s.Entry(1), (Square{1, 1})) << s.State();
    s.h.Seconds(0.08);
    EXPECT_TRUE(resumed.times.empty()) << "resumed before 0.1 s";
    EXPECT_TRUE(input->isPause);
    s.h.Seconds(0.05);
    ASSERT_EQ(resumed.times.size(), 1u);
    EXPECT_GE(resumed.times[0] - t0, 0.1 - 1e-6);
    // The wait can end only on a frame, so up to 1/60 s may be added, about 0.117 s in all. The
    // two runs above add up to 0.13 s, which is past that.
    EXPECT_LE(resumed.times[0] - t0, 0.1 + 1.0 / 60 + 1e-6);
    EXPECT_FALSE(input->isPause);
}

// The list is walked from its end: from (0,0) the head goes to (0,1) at index 2, then (1,1), then
// (2,1) at index 0.
TEST_F(SnakeReturn, HeadVisitsPositionsFromTheLastAndThenInputResumes) {
    const std::vector<glm::vec2> points{{2, 1}, {1, 1}, {0, 1}};
    s.snake->StartRoutine(
        s.snake->MoveAlongPositions(Positions({{points[0], 0}, {points[1], 0}, {points[2], 0}})));
    std::vector<std::size_t> visited;  // indexes into points, each run of frames once
    std::size_t framesAfterLast = 0;
    // The frame limit makes a routine that never resumes input fail the checks below instead of
    // hanging the test.
    for (int frame = 0; frame < 600 && resumed.times.empty(); ++frame) {
        // The points lie a whole square apart, so with this tolerance the head can be at no more
        // than one of them in a frame.
        for (std::size_t i = 0; i < points.size(); ++i)
            if (glm::distance(s.HeadPos(), points[i]) <= 0.011f &&
                (visited.empty() || visited.back() != i))
                visited.push_back(i);
        if (!visited.empty() && visited.back() == 0) ++framesAfterLast;
        EXPECT_TRUE(input->isPause) << "frame " << frame;
        s.h.Step();
    }
    EXPECT_EQ(visited, (std::vector<std::size_t>{2, 1, 0})) << s.State();
    ASSERT_EQ(resumed.times.size(), 1u) << s.State();
    EXPECT_GE(framesAfterLast, 1u) << "resumed before the head reached the first position";
    EXPECT_FALSE(input->isPause);
    // Further frames show that input is resumed once and not again.
    s.Settle(10);
    EXPECT_EQ(resumed.times.size(), 1u);
    testing::Near(s.HeadPos(), points[0], s.State(), 0.011f);
    // The body follows the head's path, so the entries hold the visited squares from newest to
    // oldest, ending with the start (0,0).
    const Square expected[] = {{2, 1}, {1, 1}, {0, 1}, {0, 0}};
    ASSERT_EQ(s.snake->snakePositions.size(), 4u) << s.State();
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(s.Entry(k), expected[k]) << s.State();
}

TEST(SegmentReturn, MoveToStartPosNearbyEndsAtOnceAfterTakingTheSquare) {
    BoardScene s;
    s.Build(testing::Playground());
    engine::Polyline& line = *s.snake->lineRenderer;
    SnakeCells& segment = *s.snake->snakeBodyPartList[1];  // at (2, 0), polyline point 2
    const glm::vec3 start = segment.gameObject().position();
    // A value no segment has here, so any write to the polyline point would show.
    const glm::vec3 sentinel{9, 9, 9};
    line.SetPosition(2, sentinel);
    const SquareRef before = segment.m_gridCoordinates;

    const glm::vec3 target = start - glm::vec3(0.005f, 0, 0);  // (1.995, 0): truncates to 1
    // Point 2 goes with body part 1, because the head takes point 0.
    s.snake->StartRoutine(segment.MoveToStartPos(target, 2, &line));
    EXPECT_NE(segment.m_gridCoordinates, before) << "a new pair";
    // The square is taken even though no movement follows, and by cutting off the fraction: 1.995
    // gives 1, where rounding would give 2.
    EXPECT_EQ(*segment.m_gridCoordinates, (Square{1, 0}));
    s.Settle(30);
    EXPECT_EQ(segment.gameObject().position(), start) << "the routine kept moving the segment";
    EXPECT_EQ(line.GetPosition(2), sentinel) << "the routine kept writing the polyline";

    // Farther away it runs over frames and arrives within 1.25 s, the polyline following.
    const glm::vec3 far = start + glm::vec3(0, 1, 0);
    s.snake->StartRoutine(segment.MoveToStartPos(far, 2, &line));
    EXPECT_EQ(*segment.m_gridCoordinates, (Square{2, 1}));
    // The sentinel is gone, but the point holds the old place: the routine writes the polyline
    // before it first moves the segment.
    EXPECT_EQ(line.GetPosition(2), start) << "first step writes the unmoved position";
    s.h.Seconds(1.3);
    EXPECT_LE(glm::distance(segment.gameObject().position(), far), 0.01f);
    EXPECT_EQ(line.GetPosition(2), segment.gameObject().position());
}

}  // namespace
}  // namespace inkworm
