// Scenario tests of the tail drag, the release and the input controller's grab rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/services/vibration.hpp"
#include "game/data/player_data.hpp"
#include "game/levels/level_builder.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;
using V = glm::vec2;

// Head three squares into the playground, released: entries (2,1) (1,1) (0,1) (0,0).
void HeadInThree(BoardScene& s) {
    // The first leg goes up because the body lies along row 0 to the right of the head. Three
    // steps follow, (0,1), (1,1) and (2,1), and the tail is drawn along from (3,0) to (0,0), so
    // its way back is (1,0), (2,0), (3,0).
    s.Press(s.HeadPos());
    s.Walk({{0, 1}, {2, 1}});
    s.Release();
    // The release slides must end here, so that callers read segments resting on their squares.
    s.Settle();
}

// Until the head has been moved the tail cannot be taken. The pointer goes both up and back toward
// the body, each time past halfway, so a tail that was held by mistake would show it.
TEST(TailDrag, TailGrabBeforeAnyHeadStepDoesNothing) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.TailPos());
    s.Walk({{3, 0.6f}, {2.6f, 0}});
    s.Settle(5);
    EXPECT_FALSE(s.snake->Held()) << s.State();
    testing::Near(s.TailPos(), {3, 0}, s.State());
    // The look is checked as well as the place, since a press that takes no hold must leave the
    // segment at its resting scale.
    EXPECT_EQ(s.snake->snakeBodyPartList.back()->gameObject().localScale(), glm::vec3(1, 1, 1));
}

TEST(TailDrag, OneSquareBackClearsWhatTheHeadGaveUp) {
    BoardScene s;
    s.Build(testing::Playground());
    HeadInThree(s);
    // Four squares are painted by now: the start (0,0), then (0,1), (1,1) and (2,1). The tail's
    // step back takes the head off (2,1), which leaves three.
    const int painted = s.PaintedCount();
    int raised = 0;
    // Added after the head's walk, so the head's own steps are not counted and the expected zero
    // speaks for the tail alone.
    ActionController::FigureWasPuttedDown.Add(&raised, "count", [&raised] { ++raised; });
    s.Press(s.TailPos());
    s.Walk({{1, 0}});
    s.Release();
    s.Settle();
    const Square expected[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(s.Entry(k), expected[k]) << s.State();
    EXPECT_EQ(s.grid->CellAt(2, 1)->State(), CellState::Empty) << s.State();
    EXPECT_EQ(s.PaintedCount(), painted - 1) << s.State();
    EXPECT_EQ(raised, 0);
}

TEST(TailDrag, SquareOffTheTrailIsRefusedEvenOnAnEmptyCell) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 1}});  // tail now on (2,0); (2,1) above it is an empty cell it never held
    s.Release();
    s.Settle();
    s.Press(s.TailPos());
    // 0.6 is past halfway, so this asks for a step onto (2,1) and not just a lean. The tail's
    // trail holds only (3,0) at this point, and an empty cell off the trail does not count as a
    // way back.
    s.Walk({{2, 0.6f}});
    s.Settle();  // the refusal's nudge springs back onto the square
    testing::Near(s.TailPos(), {2, 0}, s.State());
    EXPECT_EQ(s.Entry(3), (Square{2, 0})) << s.State();
}

TEST(TailDrag, WholeTrailBackRestoresTheStart) {
    BoardScene s;
    s.Build(testing::Playground());
    HeadInThree(s);
    s.Press(s.TailPos());
    s.Walk({{1, 0}, {3, 0}});
    s.Release();
    s.Settle();
    // The snake starts laid out along row 0 with the head at x = 0, so entry k is back on its
    // first square when its x equals k.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(s.Entry(k), (Square{static_cast<int>(k), 0})) << s.State();
    EXPECT_EQ(s.PaintedCount(), 1) << s.State();
    EXPECT_EQ(s.grid->CellAt(0, 0)->State(), CellState::Full) << "the head's start stays painted";
}

// With two segments the tail's neighbour is the head itself. After the walk the head is on (1,0)
// and the tail on (0,0), having come from (0,1).
TEST(TailDrag, TwoSegmentTailKeepsItsDistanceFromTheHead) {
    BoardScene s;
    s.Build(LevelBuilder::buildFirstLevel());
    s.Press(s.HeadPos());
    s.Walk({{1, 0}});
    s.Release();
    s.Settle();
    s.Press(s.TailPos());
    // The first three points push the tail at the head; the last three take it back up its trail
    // to (0,1).
    for (V p : {V{0.2f, 0}, V{0.5f, 0}, V{0.8f, 0}, V{0, 0.4f}, V{0, 0.8f}, V{0, 1}}) {
        s.MoveTo(p);
        s.Settle();  // a refusal toward the head leans the tail in briefly; the drag never does
        // Distance is summed along the axes so that it holds round a corner: a tail at (0,0.4) and
        // a head at (0.6,0) are 1 apart this way, though only about 0.72 in a straight line.
        const glm::vec2 d = s.TailPos() - s.HeadPos();
        EXPECT_GE(std::fabs(d.x) + std::fabs(d.y), 1 - 1e-3f) << s.State();
    }
    s.Release();
    s.Settle();
    EXPECT_EQ(s.Entry(1), (Square{0, 1})) << s.State();
}

TEST(Release, ShortHeadDragSnapsBackPaintsAndAsksForJudgement) {
    BoardScene s;
    s.Build(testing::Playground());
    int stopped = 0;
    ActionController::MoveWasStopped.Add(&stopped, "count", [&stopped] { ++stopped; });
    s.Press(s.HeadPos());
    s.Walk({{0, 1}});
    // 0.4 is short of halfway to (1,1), so no step is made and the release has to bring head and
    // body back.
    s.MoveTo({0.4f, 1});
    s.Release();
    s.Settle();
    testing::Near(s.HeadPos(), {0, 1}, s.State());
    testing::Near(s.SegmentPos(0), {0, 0}, s.State());
    testing::Near(s.SegmentPos(1), {1, 0}, s.State());
    EXPECT_EQ(s.grid->CellAt(0, 1)->State(), CellState::Full);
    EXPECT_EQ(stopped, 1);
    // Each body segment's last recorded target must match its grid square, not only the place
    // where it is drawn.
    for (SnakeCells* seg : s.snake->snakeBodyPartList) {
        const Square sq = seg->gridCoordinates;
        EXPECT_EQ(seg->movePositions.back(), glm::vec3(sq[0], sq[1], 0)) << s.State();
    }
    EXPECT_EQ(s.snake->snakeCell->gameObject().localScale(), glm::vec3(1, 1, 1));
}

// A grab within the 0.2 s slides of the last release: the slides are finished first, so they
// cannot pull the segments back while the drag steps, and every segment settles on its own
// entry (a slide left running kept writing the old squares, and the snake stayed a square
// apart from its entries for the rest of the level).
TEST(Release, GrabDuringTheSlidesOfTheLastReleaseFinishesThemFirst) {
    for (bool head : {true, false}) {
        BoardScene s;
        s.Build(testing::Playground());
        HeadInThree(s);  // entries (2,1) (1,1) (0,1) (0,0)
        // The position is read at each call, so the second press lands on the end wherever it
        // stands by then.
        auto end = [&] { return head ? s.HeadPos() : s.TailPos(); };
        s.Press(end());
        s.Release();  // a tap: every segment starts its slide onto its square
        s.Press(end());
        // Each end gets a step it is allowed: the head onto the free (3,1), the tail back onto
        // (1,0), which pulls the head back to (1,1).
        s.Walk({head ? V{3, 1} : V{1, 0}});
        s.Release();
        s.Settle();
        const std::string state = std::string(head ? "head: " : "tail: ") + s.State();
        EXPECT_EQ(s.Entry(0), (head ? Square{3, 1} : Square{1, 1})) << state;
        const Square& e0 = s.Entry(0);
        testing::Near(s.HeadPos(), {e0[0], e0[1]}, state);
        for (std::size_t i = 0; i < s.snake->snakeBodyPartList.size(); ++i) {
            // The body list leaves out the head, so body part i belongs to entry i + 1.
            const Square& e = s.Entry(i + 1);
            testing::Near(s.SegmentPos(i), {e[0], e[1]}, state);
        }
    }
}

TEST(Release, TailReleasePaintsNothingAndRaisesNothing) {
    BoardScene s;
    s.Build(testing::Playground());
    HeadInThree(s);
    int stopped = 0;
    ActionController::MoveWasStopped.Add(&stopped, "count", [&stopped] { ++stopped; });
    const int painted = s.PaintedCount();
    s.Press(s.TailPos());
    // The pull is toward (1,0), on the trail, but 0.3 is too short for a step, so the release
    // alone is tested.
    s.MoveTo(s.TailPos() + V{0.3f, 0});
    s.Release();
    s.Settle();
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(s.PaintedCount(), painted);
}

TEST(SegmentMove, SnapsHalvesToEvenAndRecordsEveryCall) {
    BoardScene s;
    s.Build(testing::Playground());
    SnakeCells& seg = *s.snake->snakeBodyPartList[0];
    // A half goes to the even neighbour: 3.5 gives 4 while 2.5 gives 2, and -0.5 gives 0. 2.49 is
    // no half and simply goes to 2.
    struct Case {
        glm::vec3 from, to;
    } cases[] = {
        {{3.5f, 2.49f, 0}, {4, 2, 0}}, {{2.5f, 2.5f, 0}, {2, 2, 0}}, {{-0.5f, 1.5f, 0}, {0, 2, 0}}};
    for (const Case& c : cases) {
        seg.gameObject().SetPosition(c.from);
        seg.Move(s.snake->lineRenderer, 1);
        // The target is recorded as soon as Move returns; the object reaches it only after the
        // slide, hence the second check after settling.
        EXPECT_EQ(seg.movePositions.back(), c.to);
        s.Settle(15);
        EXPECT_EQ(seg.gameObject().position(), c.to);
    }
    // The segment already rests on its square, yet both calls must add a record: repeated targets
    // are not merged.
    const auto before = seg.movePositions.size();
    seg.Move(s.snake->lineRenderer, 1);
    seg.Move(s.snake->lineRenderer, 1);
    EXPECT_EQ(seg.movePositions.size(), before + 2);
}

TEST(SegmentLook, QuickTapEndsAtRestingScaleAndSprite) {
    BoardScene s;
    s.Build(testing::Playground());
    SnakeCells& seg = *s.snake->snakeCell;
    seg.changeImage(true);
    // So short a step lets the second change arrive while the first may still be running; the
    // later one must decide the final scale and sprite.
    s.h.Step(0.02);
    seg.changeImage(false);
    s.Settle(10);
    EXPECT_EQ(seg.gameObject().localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(seg.gameObject().GetComponent<engine::Sprite>()->texture, seg.blockWithOutShadow);
}

TEST(InputController, GrabRules) {
    struct Case {
        const char* name;
        bool vibration;
        bool middle;  // press a middle segment instead of the head
        int vibrations;
    } cases[] = {{"head, vibration off", false, false, 0},
                 {"head, vibration on", true, false, 1},
                 {"middle segment", true, true, 0}};
    for (const Case& c : cases) {
        BoardScene s;
        s.Build(testing::Playground());
        PlayerData::SetIsVibrationOn(c.vibration);
        // The count is shared by all cases, so it is cleared before each press.
        engine::Vibration::ResetCount();
        s.Press(c.middle ? s.SegmentPos(1) : s.HeadPos());
        // 0.4 is enough to show whether the segment follows the pointer, yet too little for a
        // step.
        s.Walk({s.pointer + V{0, 0.4f}});
        EXPECT_EQ(engine::Vibration::RequestCount(), c.vibrations) << c.name;
        if (c.vibrations) {
            EXPECT_EQ(engine::Vibration::LastDuration(), 100) << c.name;
        }
        if (c.middle) {
            testing::Near(s.SegmentPos(1), {2, 0}, std::string(c.name) + ": " + s.State());
        } else {
            testing::Near(s.HeadPos(), {0, 0.4f}, std::string(c.name) + ": " + s.State());
        }
    }
}

TEST(InputController, APauseEndsTheDragAsAReleaseAndADroppedGrabReleasesNothing) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "paused" : "dropped");
        BoardScene s;
        s.Build(testing::Playground());
        // Keeping the flags instead of a count shows both how often the release was raised and for
        // which end; true stands for the head.
        std::vector<bool> ups;
        ActionController::ButtonUp.Add(&ups, "count", [&ups](bool head) { ups.push_back(head); });
        s.Press(s.HeadPos());
        s.Walk({{0, 0.3f}});
        if (pause)
            ActionController::PauseGame.Raise(true);  // a dialog opens under the finger
        else
            ActionController::RemoveDraggedFigure.Raise();
        s.h.Step();
        // This binds only the paused case; after a drop the expression is false whatever Held()
        // returns.
        EXPECT_FALSE(s.snake->Held() && pause);
        EXPECT_EQ(ups, pause ? std::vector<bool>{true} : std::vector<bool>{});
        s.Release();
        s.Settle();
        // The finger's own release, unseen under the pause or after the drop, adds nothing.
        EXPECT_EQ(ups.size(), pause ? 1u : 0u);
        // The 0.3 drag never became a step, so both cases must end with the head on its starting
        // square.
        testing::Near(s.HeadPos(), {0, 0}, s.State());
        // Once play resumes, a press far from both ends takes nothing and moves nothing.
        ActionController::PauseGame.Raise(false);
        s.Press({3, 2});
        s.MoveTo({3, 1.4f});
        EXPECT_FALSE(s.snake->Held());
        testing::Near(s.HeadPos(), {0, 0}, s.State());
    }
}

TEST(InputController, HoldingStillCallsNoDragStep) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    // Capture starts after the press, so only the still frames are searched.
    engine::LogCapture log;
    s.Settle(5);
    EXPECT_FALSE(log.Contains("head drag"));
    // The small move proves that the searched text does appear when a drag step runs; without it
    // the check above could pass for a message that is never logged.
    s.MoveTo(s.pointer + V{0, 0.1f});
    EXPECT_TRUE(log.Contains("head drag"));
}

}  // namespace
}  // namespace inkworm
