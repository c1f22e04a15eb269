// Tests of the level generator: the fixed levels, the worked level 3, the limits, the colour
// count, retries from the reached counter, the invariants over the game's first 3000 levels,
// and that every 32-bit level number yields a sound level.
#include "game/levels/level_builder.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "tests/levels/level_check.hpp"

namespace inkworm {
namespace {

using Rows = std::vector<std::vector<std::int32_t>>;
struct Segment {
    Vec2i at;
    Vec2i destination;
    std::int32_t color;
};

Rows rowsOf(const Field& field) {
    Rows rows(static_cast<std::size_t>(field.height()));
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) rows[y].push_back(field[x][y]);
    return rows;
}

void expectSnake(const LocationList& snake, const std::vector<Segment>& expected) {
    ASSERT_EQ(snake.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("segment " + std::to_string(k));
        EXPECT_EQ(snake[k]->vector, expected[k].at);
        EXPECT_EQ(snake[k]->destination, expected[k].destination);
        EXPECT_EQ(snake[k]->color, expected[k].color);
    }
}

// Each test starts from the state of a new process.
class LevelBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LevelBuilder::nextInt = 0;
        LevelBuilder::MAX_COLORS = 6;
    }
};

TEST_F(LevelBuilderTest, FixedLevelsWhateverTheCounter) {
    LevelBuilder::nextInt = 12345;
    LevelBuilder::MAX_COLORS = 3;
    const auto first = LevelBuilder::buildFirstLevel();
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(rowsOf(*first->field), (Rows{{13, 2}, {12, 3}}));
    expectSnake(*first->snake, {{{0, 0}, {1, 1}, 13}, {{0, 1}, {1, 0}, 12}});

    const auto second = LevelBuilder::buildSecondLevel();
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(rowsOf(*second->field), (Rows{{2, 3, 16}, {5, 6, 15}, {0, 13, 12}}));
    expectSnake(
        *second->snake,
        {{{2, 0}, {1, 1}, 16}, {{2, 1}, {0, 1}, 15}, {{2, 2}, {0, 0}, 12}, {{1, 2}, {1, 0}, 13}});
    EXPECT_EQ(LevelBuilder::nextInt, 12345);
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 3);
    EXPECT_EQ(levelFault(*first), "");
    EXPECT_EQ(levelFault(*second), "");
}

TEST_F(LevelBuilderTest, LevelThreeIsTheWorkedExample) {
    LevelBuilder::nextInt = 99;  // buildLevel(n) starts from 0 whatever the counter holds
    const auto level = LevelBuilder::buildLevel(3);
    EXPECT_EQ(level->number, 3);
    EXPECT_EQ(rowsOf(*level->field), (Rows{{12, 13, 0}, {13, 3, 3}, {13, 3, 2}}));
    expectSnake(
        *level->snake,
        {{{1, 0}, {1, 2}, 0}, {{0, 0}, {2, 2}, 0}, {{0, 1}, {2, 1}, 0}, {{0, 2}, {1, 1}, 0}});
    EXPECT_EQ(LevelBuilder::nextInt, 7);  // 3 walk draws, 4 colour draws
    EXPECT_EQ(LevelBuilder::lastRetryCount, 0);
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 3);
}

TEST_F(LevelBuilderTest, WalkStepsOfLevelThree) {
    // The worked walk (10,0) (11,0) (11,1) (10,1), replayed through the public step.
    Field scratch(20, 10);
    LevelBuilder::nextInt = 0;
    Location at(Vec2i{10, 0});
    scratch[10][0] = 1;
    int widthMin = 10;
    int widthMax = 10;
    std::vector<Vec2i> walk{at.vector};
    while (auto next = LevelBuilder::getNextLocation(scratch, at, 0, 0, widthMin, widthMax, 0, 0,
                                                     LevelBuilder::getMaxWidthFor(3),
                                                     LevelBuilder::getMaxHeightFor(3), 3)) {
        at = *next;
        widthMin = std::min(widthMin, at.vector.x);
        widthMax = std::max(widthMax, at.vector.x);
        scratch[at.vector.x][at.vector.y] = static_cast<std::int32_t>(walk.size()) + 1;
        walk.push_back(at.vector);
    }
    EXPECT_EQ(walk, (std::vector<Vec2i>{{10, 0}, {11, 0}, {11, 1}, {10, 1}}));
    EXPECT_EQ(LevelBuilder::nextInt, 3);  // a dead end draws nothing
}

TEST_F(LevelBuilderTest, StepNeverLeavesTheScratchField) {
    Field scratch(2, 2);
    const Location corner(Vec2i{1, 1});
    scratch[1][1] = 1;
    scratch[0][1] = 2;
    scratch[1][0] = 3;
    // Every neighbour is taken or outside, even with limits that would allow more.
    EXPECT_EQ(LevelBuilder::getNextLocation(scratch, corner, 0, 0, 0, 1, 0, 0, 7, 7, 3), nullptr);
    EXPECT_EQ(LevelBuilder::nextInt, 0);
    const Location far(Vec2i{INT_MAX, INT_MAX});
    EXPECT_EQ(LevelBuilder::getNextLocation(scratch, far, 0, 0, INT_MIN, INT_MAX, 0, 0, INT_MAX,
                                            INT_MAX, 3),
              nullptr);
}

TEST_F(LevelBuilderTest, LimitTables) {
    struct Row {
        std::int32_t level, width, height;
    };
    for (const Row& r :
         {Row{INT_MIN, 1, 1}, Row{1, 1, 1},   Row{2, 1, 2},   Row{3, 1, 2},   Row{4, 2, 2},
          Row{5, 2, 3},       Row{9, 2, 3},   Row{10, 3, 3},  Row{19, 3, 3},  Row{20, 3, 4},
          Row{39, 3, 4},      Row{40, 4, 4},  Row{69, 4, 4},  Row{70, 4, 5},  Row{99, 4, 5},
          Row{100, 5, 5},     Row{149, 5, 5}, Row{150, 5, 6}, Row{249, 5, 6}, Row{250, 6, 6},
          Row{399, 6, 6},     Row{400, 6, 7}, Row{699, 6, 7}, Row{700, 7, 7}, Row{INT_MAX, 7, 7}}) {
        EXPECT_EQ(LevelBuilder::getMaxWidthFor(r.level), r.width) << r.level;
        EXPECT_EQ(LevelBuilder::getMaxHeightFor(r.level), r.height) << r.level;
    }
}

std::set<std::int32_t> colorsOf(const CoilLevel& level) {
    std::set<std::int32_t> colors;
    for (int x = 0; x < level.field->width(); ++x)
        for (int y = 0; y < level.field->height(); ++y)
            if (isBoardCode((*level.field)[x][y])) colors.insert((*level.field)[x][y]);
    return colors;
}

TEST_F(LevelBuilderTest, ColourCountFollowsTheLastLevelDivisibleByThreeOrFour) {
    const auto twelve = LevelBuilder::buildLevel(12);
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 4);
    EXPECT_LE(*colorsOf(*twelve).rbegin(), 4);

    LevelBuilder::MAX_COLORS = 6;
    const auto nine = LevelBuilder::buildLevel(9);
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 3);
    EXPECT_LE(*colorsOf(*nine).rbegin(), 3);

    // Level 5 after start-up draws from 6 colours, after level 4 from 4; the shape and the
    // snake's path are the same either way.
    LevelBuilder::MAX_COLORS = 6;
    const auto fresh = LevelBuilder::buildLevel(5);
    EXPECT_GT(*colorsOf(*fresh).rbegin(), 4);
    LevelBuilder::buildLevel(4);
    const auto afterFour = LevelBuilder::buildLevel(5);
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 4);
    EXPECT_LE(*colorsOf(*afterFour).rbegin(), 4);
    ASSERT_EQ(fresh->field->width(), afterFour->field->width());
    ASSERT_EQ(fresh->field->height(), afterFour->field->height());
    ASSERT_EQ(fresh->snake->size(), afterFour->snake->size());
    for (std::size_t k = 0; k < fresh->snake->size(); ++k) {
        EXPECT_EQ((*fresh->snake)[k]->vector, (*afterFour->snake)[k]->vector);
        EXPECT_EQ((*fresh->snake)[k]->destination, (*afterFour->snake)[k]->destination);
    }
}

TEST_F(LevelBuilderTest, SameNumberSameLevel) {
    for (std::int32_t n : {3, 7, 150, 2999}) {
        const auto a = LevelBuilder::buildLevel(n);
        const auto b = LevelBuilder::buildLevel(n);
        EXPECT_EQ(*a->field, *b->field) << n;
        ASSERT_EQ(a->snake->size(), b->snake->size());
        for (std::size_t k = 0; k < a->snake->size(); ++k)
            EXPECT_EQ((*a->snake)[k]->destination, (*b->snake)[k]->destination);
    }
}

TEST_F(LevelBuilderTest, ShortWalkIsRetriedFromTheCounterReached) {
    // Find a level whose first walk is too short, replay that walk alone, and generate again
    // from the counter it left: the same level, one retry fewer.
    std::int32_t level = 0;
    for (std::int32_t n = 3; n < 3000 && level == 0; ++n) {
        LevelBuilder::buildLevel(n);
        if (LevelBuilder::lastRetryCount >= 2) level = n;
    }
    ASSERT_NE(level, 0);
    LevelBuilder::MAX_COLORS = 6;
    const auto full = LevelBuilder::buildLevel(level);
    const std::int32_t retries = LevelBuilder::lastRetryCount;

    Field scratch(20, 10);
    LevelBuilder::nextInt = 0;
    Location at(Vec2i{10, 0});
    scratch[10][0] = 1;
    int widthMin = 10;
    int widthMax = 10;
    int length = 1;
    while (auto next = LevelBuilder::getNextLocation(scratch, at, 0, 0, widthMin, widthMax, 0, 0,
                                                     LevelBuilder::getMaxWidthFor(level),
                                                     LevelBuilder::getMaxHeightFor(level), level)) {
        at = *next;
        widthMin = std::min(widthMin, at.vector.x);
        widthMax = std::max(widthMax, at.vector.x);
        scratch[at.vector.x][at.vector.y] = ++length;
    }
    ASSERT_LT(length,
              0.7 * LevelBuilder::getMaxWidthFor(level) * LevelBuilder::getMaxHeightFor(level));
    LevelBuilder::MAX_COLORS = 6;
    const auto resumed = LevelBuilder::buildLevel(level, LevelBuilder::nextInt);
    EXPECT_EQ(LevelBuilder::lastRetryCount, retries - 1);
    EXPECT_EQ(*resumed->field, *full->field);
}

TEST_F(LevelBuilderTest, GeneratorWalksAsThePublicStepDoes) {
    // Replays each level's walk, retries included, through getNextLocation and its colours
    // through generateColor, and checks that the snake's destinations (walk cells from tail to
    // head), the colours on the board and on the segments, and the counter agree.
    for (std::int32_t n : {3, 4, 5, 9, 12, 20, 77, 150, 401, 777, 2485, 2999, INT_MAX - 2}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto level = LevelBuilder::buildLevel(n);
        const std::int32_t counterAfter = LevelBuilder::nextInt;
        const std::int32_t maxWidth = LevelBuilder::getMaxWidthFor(n);
        const std::int32_t maxHeight = LevelBuilder::getMaxHeightFor(n);
        LevelBuilder::nextInt = 0;
        std::vector<Vec2i> walk;
        int widthMin = 10;
        for (;;) {
            Field scratch(20, 10);
            Location at(Vec2i{10, 0});
            scratch[10][0] = 1;
            widthMin = 10;
            int widthMax = 10;
            walk.assign(1, at.vector);
            while (auto next = LevelBuilder::getNextLocation(scratch, at, 0, 0, widthMin, widthMax,
                                                             0, 0, maxWidth, maxHeight, n)) {
                at = *next;
                widthMin = std::min(widthMin, at.vector.x);
                widthMax = std::max(widthMax, at.vector.x);
                scratch[at.vector.x][at.vector.y] = static_cast<std::int32_t>(walk.size()) + 1;
                walk.push_back(at.vector);
            }
            if (maxWidth * maxHeight * 0.7 <= static_cast<double>(walk.size())) break;
        }
        std::vector<std::int32_t> colors;
        for (std::size_t k = 0; k < walk.size(); ++k)
            colors.push_back(LevelBuilder::generateColor(n));
        EXPECT_EQ(LevelBuilder::nextInt, counterAfter);
        const LocationList& snake = *level->snake;
        ASSERT_EQ(snake.size(), walk.size());
        // The board's frame differs from the scratch field's by one offset.
        const Vec2i tailEnd = snake.back()->destination;
        const int dx = tailEnd.x - walk[0].x;
        const int dy = tailEnd.y - walk[0].y;
        const Field& field = *level->field;
        for (std::size_t k = 0; k < walk.size(); ++k) {
            const LocationPtr& segment = snake[snake.size() - 1 - k];
            const Vec2i d = segment->destination;
            EXPECT_EQ(d, (Vec2i{walk[k].x + dx, walk[k].y + dy})) << "walk cell " << k;
            // The walk cell's colour is on the board, or under a segment starting there; the
            // segment that ends on it carries it.
            const std::int32_t cell = field[d.x][d.y];
            EXPECT_TRUE(cell == colors[k] || isSnakeCode(cell)) << "walk cell " << k;
            EXPECT_EQ(field[segment->vector.x][segment->vector.y], colors[k] + 10)
                << "walk cell " << k;
        }
    }
}

TEST_F(LevelBuilderTest, FirstThreeThousandLevelsKeepTheirInvariants) {
    // One process, in order, as the game plays them.
    for (std::int32_t n = 3; n <= 3000; ++n) {
        const auto level = LevelBuilder::buildLevel(n);
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_EQ(levelFault(*level), "");
        const auto segments = level->snake->size();
        EXPECT_GE(segments, 4u);
        EXPECT_LE(segments, 54u);
        EXPECT_LE(level->field->width(), 11);
        EXPECT_LE(level->field->height(), 11);
        EXPECT_LE(LevelBuilder::lastRetryCount, 33);
        EXPECT_LT(LevelBuilder::nextInt, 900);
        EXPECT_EQ(level->number, n);
        for (const auto& segment : *level->snake) EXPECT_EQ(segment->color, 0);
    }
}

TEST_F(LevelBuilderTest, EveryThirtyTwoBitNumberYieldsASoundLevel) {
    // Below -2 and at INT_MAX - 1 and INT_MAX (where key + 2 wraps) every draw's value is NaN
    // and gives 0: the walk still ends, and no retry is needed (1 x 1 limits need 1 cell; the
    // 7 x 7 walk that always takes the first candidate snakes through all 56 cells).
    for (std::int32_t n : {INT_MIN, INT_MIN + 1, -1000000, -3, -2, -1, 0, 1, 2, 1000000, 1394837,
                           2147442682, INT_MAX - 2, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto level = LevelBuilder::buildLevel(n);
        EXPECT_EQ(levelFault(*level), "");
        EXPECT_LT(LevelBuilder::lastRetryCount, LevelBuilder::kMaxRetries);
        EXPECT_LE(level->field->width(), 12);
        EXPECT_LE(level->field->height(), 12);
    }
    const auto top = LevelBuilder::buildLevel(INT_MAX);
    EXPECT_EQ(top->snake->size(), 56u);
}

TEST_F(LevelBuilderTest, CheckRoutineReturnsTheGeneratedLevelTwo) {
    const auto level = LevelBuilder::buildLevelTest();
    EXPECT_EQ(level->number, 2);
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 4);  // level 20 was the last divisible by 3 or 4
    const auto fixed = LevelBuilder::buildSecondLevel();
    EXPECT_NE(*level->field, *fixed->field);  // the walk's level 2, not the table
    EXPECT_EQ(levelFault(*level), "");
}

}  // namespace
}  // namespace inkworm
