// Tests of the board builder: level 1's cells, walls and entrance, names and marks, and the
// invariants over generated levels.
#include "game/board/grid_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/find.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/tile_map.hpp"
#include "game/levels/level_builder.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;

// Holds copies of the values, so a test can go on reading them without touching the scene objects.
struct WallSeen {
    std::string name;
    glm::vec2 at;
    glm::vec3 scale;
};

std::vector<WallSeen> Walls() {
    std::vector<WallSeen> out;
    for (engine::SceneObject* w : engine::FindAllWithTag("Wall"))
        out.push_back({w->name(), glm::vec2(w->position()), w->lossyScale()});
    return out;
}

// The result points into `walls`, so that vector has to outlive it; this is why the tests keep the
// list in a local. Null means that no wall is centred there.
const WallSeen* WallAt(const std::vector<WallSeen>& walls, glm::vec2 at) {
    for (const WallSeen& w : walls)
        if (glm::distance(w.at, at) < 1e-4f) return &w;
    return nullptr;
}

TEST(GridBuilder, LevelOneCellsHeadAndSize) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    // The field is two columns of two: the snake fills x = 0, with its head at the bottom, and the
    // board cells of colours 2 and 3 fill x = 1.
    EXPECT_EQ(s.grid->columns, 2);
    EXPECT_EQ(s.grid->rows, 2);
    EXPECT_EQ(s.grid->offset, glm::vec2(0, 0));
    // A cell's name is made of its x, its y and its colour.
    EXPECT_NE(engine::FindObject("Cell_1_0_2"), nullptr);
    EXPECT_NE(engine::FindObject("Cell_1_1_3"), nullptr);
    EXPECT_EQ(s.grid->CellAt(1, 0)->typeNumber, 2);
    GridCell* headSlot = s.grid->CellAt(0, 0);
    ASSERT_NE(headSlot, nullptr);
    // The head's slot in the grid and the snake's own cell must be one object, not two that could
    // drift apart in state.
    EXPECT_EQ(headSlot, static_cast<GridCell*>(s.snake->snakeCell));
    EXPECT_EQ(headSlot->State(), CellState::Empty);
    EXPECT_EQ(s.grid->CellAt(0, 1), nullptr) << "body squares stay out of the cell array";
    EXPECT_EQ(s.snake->gameObject().name(), "SnakeHead");
    EXPECT_NE(engine::FindObject("Snake_0_1"), nullptr);
    // Tiles lie under the body squares too, so there are 4 of them although the grid holds only 3
    // cells.
    EXPECT_EQ(s.grid->mField->TileCount(), 4);
    // Shifting the map by half a unit puts tile centres on whole coordinates: tile (1, 1) is
    // centred at 1.5 - 0.5 = 1 on both axes.
    EXPECT_EQ(s.grid->mField->gameObject().position(), glm::vec3(-0.5f, -0.5f, 0));
    // Tile (x, y) is centred on world (x, y).
    EXPECT_EQ(s.grid->mField->CellCenterWorld({1, 1}), glm::vec3(1, 1, 0));
}

TEST(GridBuilder, LevelOneWallsLeaveTheEntranceOpen) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    const std::vector<WallSeen> walls = Walls();
    // A wall sits midway between the two squares it parts, so the one between (0,0) and (1,0)
    // would be centred at x = 0.5.
    EXPECT_EQ(WallAt(walls, {0.5f, 0}), nullptr) << "the head enters (1,0) from (0,0)";
    const WallSeen* tailSide = WallAt(walls, {0.5f, 1});
    ASSERT_NE(tailSide, nullptr) << "the tail's square is walled off from (1,1)";
    EXPECT_EQ(tailSide->name, "Wall_1_1_R");
    // Outer edges: below (1,0), above (1,1), right of both.
    for (glm::vec2 at :
         {glm::vec2{1, -0.5f}, glm::vec2{1, 1.5f}, glm::vec2{1.5f, 0}, glm::vec2{1.5f, 1}})
        EXPECT_NE(WallAt(walls, at), nullptr) << at.x << "," << at.y;
    // One wall towards the tail plus four outer edges. The exact count also rules out a wall
    // between the two board cells and walls around the snake's own squares.
    EXPECT_EQ(walls.size(), 5u);
    // The entrance is (1,0) entered sideways: its top and bottom walls ("Wall_1_0") and the
    // side walls of (1,1) ("Wall_1_1_R") are drawn at world scale (100, 5, 1), the rest at the
    // template's (100, 10, 1).
    for (const WallSeen& w : walls) {
        const bool entrance = w.name == "Wall_1_0" || w.name == "Wall_1_1_R";
        EXPECT_EQ(w.scale, entrance ? glm::vec3(100, 5, 1) : glm::vec3(100, 10, 1)) << w.name;
    }
}

TEST(GridBuilder, SegmentsMarksAndColours) {
    struct Case {
        std::shared_ptr<CoilLevel> level;
        bool tailMark;
    } cases[] = {{LevelBuilder::buildSecondLevel(), true},
                 {testing::LevelFromRows({"1", "c"}, {{0, 0}}), false}};
    for (const Case& c : cases) {
        // A new scene per case keeps objects of the first level from being found in the second.
        BoardScene s;
        s.Build(c.level);
        const auto n = c.level->snake->size();
        EXPECT_EQ(s.snake->snakeBodyPartList.size() + 1, n);
        int tails = 0;
        for (SnakeCells* seg : s.snake->snakeBodyPartList) {
            // The flag adds 0 or 1, so the sum is the number of segments marked as tail.
            tails += seg->isSnakeTail;
            const Square sq = seg->gridCoordinates;
            // Snake squares are stored as 10 plus the colour: code 13 has to give a segment of
            // colour 3.
            EXPECT_EQ(seg->typeNumber, (*c.level->field)[sq[0]][sq[1]] - 10);
            EXPECT_EQ(seg->gameObject().FindChild("Tail") != nullptr, seg->isSnakeTail);
        }
        EXPECT_EQ(tails, c.tailMark ? 1 : 0);
        EXPECT_TRUE(s.snake->snakeCell->isSnakeHead);
        EXPECT_NE(s.snake->gameObject().FindChild("Head"), nullptr);
        // Calling back() on the empty body list of the one-square snake would be undefined, hence
        // the condition.
        if (c.tailMark) {
            EXPECT_TRUE(s.snake->snakeBodyPartList.back()->isSnakeTail);
        }
    }
}

TEST(GridBuilder, CellOnTheFieldsOuterEdgeIsWalledThere) {
    BoardScene s;
    s.Build(LevelBuilder::buildLevel(3));  // 3 x 3, board cells at x = 1..2, y = 1..2
    const std::vector<WallSeen> walls = Walls();
    // These cells lie in the last column or row, where the neighbour at x = 3 or y = 3 is outside
    // the field. Each still needs its wall, half a unit beyond the cell's centre.
    for (glm::vec2 at :
         {glm::vec2{2.5f, 1}, glm::vec2{2.5f, 2}, glm::vec2{1, 2.5f}, glm::vec2{2, 2.5f}})
        EXPECT_NE(WallAt(walls, at), nullptr) << at.x << "," << at.y;
}

TEST(GridBuilder, GeneratedLevelsKeepTheBoardInvariants) {
    BoardScene s;
    // Steps through 14 levels, 3, 12, 21 and so on to 120.
    for (int number = 3; number <= 120; number += 9) {
        // Reloading the scene for each level keeps the previous level's objects out of the next
        // one. The grid is built directly here, so the helper's own `grid` and `snake` stay null
        // and must not be used in this test.
        s.h.engine.LoadSceneNow(kBoardSceneName);
        auto level = LevelBuilder::buildLevel(number);
        Grid* grid = BuildLevelIntoScene(*level);
        ASSERT_NE(grid, nullptr);
        const Field& f = *level->field;
        const Vec2i head = level->snake->front()->vector;
        int cells = 0;
        for (int x = 0; x < f.width(); ++x)
            for (int y = 0; y < f.height(); ++y) {
                // A cell is due on each board square and on the head's start. The other snake
                // squares are in the field but must have none.
                const bool expected = isBoardCode(f[x][y]) || (x == head.x && y == head.y);
                EXPECT_EQ(grid->CellAt(x, y) != nullptr, expected)
                    << "level " << number << " square " << x << "," << y;
                if (grid->CellAt(x, y)) {
                    EXPECT_EQ(grid->CellAt(x, y)->State(), CellState::Empty);
                }
                // Counts board and snake squares alike, since both have positive codes; this is
                // the number of tiles expected below.
                cells += f[x][y] > 0;
            }
        EXPECT_EQ(grid->mField->TileCount(), cells) << "level " << number;
        // The length includes the head, as the level's list does, and the line gets one point for
        // each of those squares.
        EXPECT_EQ(grid->Rules().Length(), level->snake->size());
        EXPECT_EQ(grid->lineRenderer->positionCount(), static_cast<int>(level->snake->size()));
        GridBuilder probe;
        // The search needs only the head's square and the field, so a fresh builder will do. It
        // has to end on a board square, otherwise the snake could never enter.
        const glm::ivec2 e = probe.FindSnakeEntrance({head.x, head.y}, f);
        EXPECT_TRUE(isBoardCode(f[e.x][e.y])) << "level " << number << " has no way in";
    }
}

}  // namespace
}  // namespace inkworm
