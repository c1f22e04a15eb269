// Tests of the board in the scene: which squares hold cells, the cells' looks following the
// moves, fullness, and a restored position.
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
        // Being inside the field is not enough: (0,1) is under the tail and has no cell, while the
        // head's start at (0,0) has one.
        bool valid;
    } cases[] = {{{-1, 0}, false}, {{2, 0}, false}, {{0, -1}, false}, {{0, 2}, false},
                 {{0, 1}, false},  {{0, 0}, true},  {{1, 1}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(s.grid->ValidateGridPosition(c.at), c.valid) << inkworm::SquareText(c.at);
}

TEST(Grid, MovesPaintTheCellsTheyCoverAndTheTailClearsWhatTheHeadGivesUp) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());  // head (0,0), tail (0,1); cells (1,0), (1,1)
    GridCell* cell = s.grid->CellAt(1, 0);
    auto* sprite = cell->gameObject().GetComponent<engine::Sprite>();
    EXPECT_EQ(sprite->texture, CellTexture(2));
    EXPECT_EQ(s.PaintedCount(), 0);
    ASSERT_TRUE(s.grid->StepHead(rules::kRight).moved());
    EXPECT_EQ(s.grid->CellAt(0, 0)->State(), CellState::Full);  // the square left
    EXPECT_EQ(cell->State(), CellState::Empty);                 // under the head
    // Letting go paints the square under the head and is a move of its own in the history, which
    // is why it takes an Undo of its own below.
    ASSERT_TRUE(s.grid->Settle());                              // let go there
    EXPECT_EQ(cell->State(), CellState::Full);
    EXPECT_EQ(sprite->texture, PaintedCellTexture(2));
    // Right of (1,0) lies outside the field. The refused step leaves nothing in the history: the
    // two undos below take back the tail step and then the release.
    EXPECT_EQ(s.grid->StepHead(rules::kRight).refusal, rules::Refusal::Edge);
    EXPECT_EQ(s.grid->LastRefusal(), rules::Refusal::Edge);
    // Pulling the tail from (0,0) back up to (0,1) draws the head back from (1,0) to (0,0). The
    // cell given up is cleared, while the one now under the head stays painted.
    ASSERT_TRUE(s.grid->StepTail(rules::kUp).moved());
    EXPECT_EQ(cell->State(), CellState::Empty);
    EXPECT_EQ(sprite->texture, CellTexture(2));
    EXPECT_EQ(s.grid->CellAt(0, 0)->State(), CellState::Full);
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(cell->State(), CellState::Full);
    ASSERT_TRUE(s.grid->Undo());  // the release
    EXPECT_EQ(cell->State(), CellState::Empty);
}

TEST(Grid, FullGridCountsEveryCellTheHeadsStartIncluded) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    // Three cells have to be painted: the head's start (0,0), then (1,0) and (1,1). The first step
    // paints (0,0), the second (1,0), and the release (1,1).
    EXPECT_FALSE(s.grid->IsFullGrid());
    ASSERT_TRUE(s.grid->StepHead(rules::kRight).moved());
    EXPECT_FALSE(s.grid->IsFullGrid());
    ASSERT_TRUE(s.grid->StepHead(rules::kUp).moved());
    EXPECT_FALSE(s.grid->IsFullGrid()) << "the head's own square waits for the release";
    ASSERT_TRUE(s.grid->Settle());
    EXPECT_TRUE(s.grid->IsFullGrid()) << s.State();
}

TEST(Grid, ARestoredPositionIsShownAndOneThatDoesNotFitChangesNothing) {
    BoardScene s;
    s.Build(testing::Playground());  // head (0,0) enters upward
    std::string error;
    // The path leaves out the head's start and lists the squares entered from there, oldest first,
    // so its last square becomes entry 0.
    ASSERT_TRUE(s.grid->RestorePosition({true, {{0, 1}, {1, 1}, {2, 1}}}, &error)) << error;
    s.h.Step();
    EXPECT_EQ(s.Entry(0), (Square{2, 1}));
    testing::Near(s.HeadPos(), {2, 1}, s.State());
    // Four segments over three steps: the head is on (2,1), the next two on (1,1) and (0,1), and
    // the tail has just reached the head's start.
    testing::Near(s.TailPos(), {0, 0}, s.State());
    // The start and the three entered squares; the head's own square is included, as after a
    // release.
    EXPECT_EQ(s.PaintedCount(), 4);
    // From (0,1) to (2,1) is a jump of two squares, so the second step fails, and the message
    // counts steps from 1. The first step would have fitted, yet the checks below show that not
    // even that one was applied.
    EXPECT_FALSE(s.grid->RestorePosition({true, {{0, 1}, {2, 1}}}, &error));
    EXPECT_NE(error.find("step 2"), std::string::npos) << error;
    EXPECT_EQ(s.Entry(0), (Square{2, 1}));
    EXPECT_EQ(s.PaintedCount(), 4);
}

}  // namespace
}  // namespace inkworm
