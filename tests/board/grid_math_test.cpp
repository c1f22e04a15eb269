// Tests of the board's geometry helpers.
#include "game/board/grid_math.hpp"

#include <gtest/gtest.h>

namespace inkworm {
namespace {

using P = GridMath::Points;

TEST(GridMath, CombineFiguresIntoGridListsPositiveSquaresColumnByColumn) {
    Field field(2, 3);
    // A new field holds only zeros, so there is nothing to list.
    EXPECT_TRUE(GridMath::CombineFiguresIntoGrid(field).empty());
    field[0][2] = 1;
    field[1][0] = 12;
    field[1][1] = -3;  // negative counts as no square
    field[0][0] = 4;
    // The squares were filled out of order, so the result shows the sort: by x first, then by y.
    // The snake code 12 counts like a board colour.
    EXPECT_EQ(GridMath::CombineFiguresIntoGrid(field), (P{{0, 0}, {0, 2}, {1, 0}}));
}

TEST(GridMath, HasCommonEdgeOnlyForSideNeighbours) {
    struct Case {
        glm::vec2 a, b;
        bool edge;
    } cases[] = {{{2, 2}, {2, 2}, false}, {{2, 2}, {3, 3}, false}, {{2, 2}, {2, 3}, true},
                 {{2, 2}, {1, 2}, true},  {{2, 2}, {4, 2}, false}, {{2, 2}, {2, 0.5f}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(GridMath::HasCommonEdge(c.a, c.b), c.edge)
            << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
}

TEST(GridMath, PointsAroundAFigureInTableOrderWithoutRepeats) {
    // Each square lists its neighbours up, right, down, left, and those belonging to the figure
    // are dropped: (0,0) loses (1,0) and (1,0) loses (0,0). With true the corners are added,
    // giving 8 around one square.
    EXPECT_EQ(GridMath::GetPointsAround(P{{0, 0}, {1, 0}}, false),
              (P{{0, 1}, {0, -1}, {-1, 0}, {1, 1}, {2, 0}, {1, -1}}));
    EXPECT_EQ(GridMath::GetPointsAround(glm::vec2{0, 0}, true).size(), 8u);
    EXPECT_EQ(GridMath::CommonEdgesCount(P{{0, 0}, {1, 0}}, P{{0, 1}, {1, 1}, {5, 5}}), 2);
}

TEST(GridMath, RoundVec2SendsHalvesToEven) {
    EXPECT_EQ(GridMath::RoundVec2({2.5f, 3.5f}), glm::vec2(2, 4));
    // Rounding -0.5 gives negative zero, which compares equal to 0.
    EXPECT_EQ(GridMath::RoundVec2({-0.5f, 1.49f}), glm::vec2(0, 1));
}

TEST(GridMath, BestPlaceTouchesTheGridMostAndResetToZeroShiftsEverything) {
    const P grid{{0, 0}, {1, 0}};
    const P best = GridMath::FindBestPlaceNearGrid(grid, P{{0, 0}, {1, 0}});
    ASSERT_EQ(best.size(), 2u);
    // Two is the most a pair can share with this grid without overlapping it: lying alongside
    // gives 2, end to end gives 1.
    EXPECT_EQ(GridMath::CommonEdgesCount(best, grid), 2) << best[0].x << "," << best[0].y;
    for (glm::vec2 p : best) EXPECT_EQ(std::count(grid.begin(), grid.end(), p), 0);

    P points{{3, 5}, {4, 2}};
    std::vector<P> figures{{{5, 5}}};
    // The shift is the smallest x and smallest y of `points`, taken separately: 3 from the first
    // point and 2 from the second. The figures move by the same amount, so (5,5) becomes (2,3).
    GridMath::ResetToZero(points, figures);
    EXPECT_EQ(points, (P{{0, 3}, {1, 0}}));
    EXPECT_EQ(figures[0], (P{{2, 3}}));
}

}  // namespace
}  // namespace inkworm
