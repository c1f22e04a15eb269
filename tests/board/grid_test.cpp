// Tests of the grid's rules on built levels: positions, painting, fullness, the boxed-in test
// and the solution test.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/sprite.hpp"
#include "game/art/art.hpp"
#include "game/levels/level_builder.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;

TEST(Grid, ValidateGridPositionOnlyForCells) {
    BoardScene s;
    s.Build(
        LevelBuilder::buildFirstLevel());  // 2 x 2: cells at (1,0), (1,1); head (0,0), tail (0,1)
    struct Case {
        Square at;
        bool valid;
    } cases[] = {{{-1, 0}, false}, {{2, 0}, false}, {{0, -1}, false}, {{0, 2}, false},
                 {{0, 1}, false},  {{0, 0}, true},  {{1, 1}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(s.grid->ValidateGridPosition(c.at), c.valid) << inkworm::SquareText(c.at);
}

TEST(Grid, PutFigureOutsideOrOnEmptySlotChangesNothingAndRaisesNothing) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    int raised = 0;
    ActionController::FigureWasPuttedDown.Add(&raised, "count", [&raised] { ++raised; });
    for (Square at : {Square{-1, 0}, Square{5, 5}, Square{0, 1}}) s.grid->PutFigure(at);
    EXPECT_EQ(s.PaintedCount(), 0);
    EXPECT_EQ(raised, 0);
    s.grid->PutFigure({1, 0});
    EXPECT_EQ(s.grid->CellAt(1, 0)->State(), CellState::Full);
    s.grid->RemoveFigure({1, 0});
    EXPECT_EQ(s.grid->CellAt(1, 0)->State(), CellState::Empty);
}

TEST(Grid, FullGridCountsEveryCellTheHeadsStartIncluded) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    s.grid->PutFigure({1, 0});
    s.grid->PutFigure({1, 1});
    EXPECT_FALSE(s.grid->IsFullGrid()) << "the head's starting square is a cell too";
    s.grid->PutFigure({0, 0});
    EXPECT_TRUE(s.grid->IsFullGrid());
    s.grid->Columns = 0;
    EXPECT_TRUE(s.grid->IsFullGrid());
}

TEST(Grid, PaintedCellsShowThePaintedLook) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    GridCell* cell = s.grid->CellAt(1, 0);
    auto* sprite = cell->gameObject().GetComponent<engine::Sprite>();
    EXPECT_EQ(sprite->texture, CellTexture(2));
    s.grid->PutFigure({1, 0});
    EXPECT_EQ(sprite->texture, PaintedCellTexture(2));
    s.grid->RemoveFigure({1, 0});
    EXPECT_EQ(sprite->texture, CellTexture(2));
}

// The head is put on a chosen square of a 3 x 3 board of cells; Full marks painted cells.
TEST(Grid, CheckCellsNearSnakeTable) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // top row first: '1' empty cell, 'F' full cell, '.' no cell
        Square head;
        bool minus, plus;
    } cases[] = {
        {"corner with both inner neighbours full", {"111", "F11", "1F1"}, {0, 0}, true, true},
        {"corner with a free right neighbour", {"111", "F11", "111"}, {0, 0}, true, false},
        {"corner with a free upper neighbour", {"111", "111", "1F1"}, {0, 0}, true, false},
        {"free left neighbour", {"111", "111", "111"}, {1, 0}, false, false},
        {"empty slots count as closed", {"...", "...", "1.."}, {0, 0}, true, true},
        {"top right corner, all full", {"FF1", "FFF", "FFF"}, {2, 2}, true, true},
    };
    for (const Case& c : cases) {
        BoardScene s;
        std::vector<std::string> rows;
        for (const std::string& r : c.rows) {
            std::string row = r;
            std::replace(row.begin(), row.end(), 'F', '1');
            rows.push_back(row);
        }
        rows.push_back("a..");  // a snake square below the board, never walked
        s.Build(testing::LevelFromRows(rows, {{0, 0}}));
        // Shift the rows: the board sits at y = 1..3 over the snake's row.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (c.rows[static_cast<std::size_t>(2 - y)][static_cast<std::size_t>(x)] == 'F')
                    s.grid->PutFigure({x, y + 1});
        s.grid->PutFigure({0, 0});  // the head's starting square, painted by its first step
        s.snake->m_gridCoordinates = NewSquare(c.head[0], c.head[1] + 1);
        EXPECT_EQ(s.grid->checkCellsNearSnake(-1), c.minus) << c.name;
        EXPECT_EQ(s.grid->checkCellsNearSnake(1), c.plus) << c.name;
    }
}

TEST(Grid, CheckSolutionJudgesEachBodySegmentsLastSquare) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());  // tail colour 2 belongs on (1,0), colour 2
    SnakeCells* tail = s.snake->snakeBodyPartList.back();
    tail->movePositions.push_back({1, 0, 0});
    EXPECT_TRUE(s.grid->checkSolution());
    tail->movePositions.push_back({1.7f, 1.9f, 0});  // truncated to (1,1), colour 3
    EXPECT_FALSE(s.grid->checkSolution());
    tail->movePositions.push_back({0, 1, 0});  // a corridor square: no cell
    EXPECT_FALSE(s.grid->checkSolution());
    tail->movePositions.clear();  // never snapped: nothing to judge
    EXPECT_FALSE(s.grid->checkSolution());
}

TEST(Grid, CheckSolutionPassesASnakeWithoutBody) {
    BoardScene s;
    s.Build(testing::LevelFromRows({"1", "a"}, {{0, 0}}));
    EXPECT_TRUE(s.snake->snakeBodyPartList.empty());
    EXPECT_TRUE(s.grid->checkSolution());
}

TEST(Grid, ChangeGridEventPaintsAndIgnoresShortPayloads) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    ActionController::changeGrid.Raise({1});
    EXPECT_EQ(s.PaintedCount(), 0);
    ActionController::changeGrid.Raise({1, 1});
    EXPECT_EQ(s.grid->CellAt(1, 1)->State(), CellState::Full);
}

}  // namespace
}  // namespace inkworm
