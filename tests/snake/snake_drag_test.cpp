// Scenario tests of the head drag on a 4 x 3 playground, driven by pointer input: steps,
// refusals against walls and the body, the frozen pointer and turning.
#include <gtest/gtest.h>

#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;
using V = glm::vec2;

struct DragCase {
    const char* name;
    std::vector<V> walk;   // smooth pointer path from the head, 0.2 units a frame
    std::vector<V> jumps;  // then one frame per point
    V head;                // where the head object stands
    Square entry;          // the head's square
    int painted;
    int stepsRaised;  // FigureWasPuttedDown
};

TEST(HeadDrag, PointerScenarios) {
    const DragCase cases[] = {
        {"0.4 toward a free square", {{0, 1}}, {{0.4f, 1}}, {0.4f, 1}, {0, 1}, 1, 1},
        {"0.6 steps and paints", {{0, 1}}, {{0.6f, 1}}, {0.6f, 1}, {1, 1}, 2, 2},
        {"beyond one unit freezes", {{0, 1}}, {{1.2f, 1}}, {0, 1}, {0, 1}, 1, 1},
        {"back within reach moves again",
         {{0, 1}},
         {{1.2f, 1}, {0.4f, 1}},
         {0.4f, 1},
         {0, 1},
         1,
         1},
        {"pulling back leaves the head", {{0, 1}}, {{0.3f, 1}, {0.2f, 1}}, {0.3f, 1}, {0, 1}, 1, 1},
        {"equal offsets go sideways", {{0, 1}}, {{0.3f, 1.3f}}, {0.3f, 1}, {0, 1}, 1, 1},
        {"wall side refused", {{0, 1}, {3, 1}}, {{3.4f, 1}}, {3, 1}, {3, 1}, 4, 4},
        {"body beyond the neck refused",
         {{0, 1}, {1, 1}, {1, 2}, {0, 2}},
         {{0, 1.6f}},
         {0, 2},
         {0, 2},
         4,
         4},
        {"turning follows the pointer", {{0, 1}, {1, 1}, {1, 2}, {2, 2}}, {}, {2, 2}, {2, 2}, 4, 4},
    };
    for (const DragCase& c : cases) {
        BoardScene s;
        s.Build(testing::Playground());
        int raised = 0;
        ActionController::FigureWasPuttedDown.Add(&raised, "count", [&raised] { ++raised; });
        s.Press(s.HeadPos());
        s.Walk(c.walk);
        for (V p : c.jumps) s.MoveTo(p);
        const std::string state = std::string(c.name) + ": " + s.State();
        testing::Near(s.HeadPos(), c.head, state);
        EXPECT_EQ(s.Entry(0), c.entry) << state;
        EXPECT_EQ(s.PaintedCount(), c.painted) << state;
        EXPECT_EQ(raised, c.stepsRaised) << state;
    }
}

TEST(HeadDrag, BodyFollowsByTheHeadsAdvanceAndStaysPutOnTheStepFrame) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 1}});  // entries now (0,1) (0,0) (1,0) (2,0)
    s.MoveTo({0.4f, 1});
    testing::Near(s.SegmentPos(0), {0, 0.4f}, s.State());
    testing::Near(s.SegmentPos(1), {0.6f, 0}, s.State());
    testing::Near(s.SegmentPos(2), {1.6f, 0}, s.State());

    s.MoveTo({0.6f, 1});
    EXPECT_EQ(s.Entry(1), (Square{0, 1})) << s.State();
    EXPECT_EQ(s.Entry(3), (Square{1, 0})) << s.State();
    EXPECT_NEAR(s.snake->moveXStart, 1.0f, 1e-3f);
    testing::Near(s.SegmentPos(0), {0, 0.6f}, s.State());
    // The next frame's offset points back to the neck; the retreat rule keeps the body in step.
    s.MoveTo({0.8f, 1});
    testing::Near(s.HeadPos(), {0.8f, 1}, s.State());
    testing::Near(s.SegmentPos(0), {0, 0.8f}, s.State());
}

TEST(HeadDrag, RefusedSmallMoveStillRecordsTheHeadsSquare) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.MoveTo({-0.3f, 0});  // the array's left edge
    testing::Near(s.HeadPos(), {0, 0}, s.State());
    ASSERT_EQ(s.snake->movePositions.size(), 1u);
    EXPECT_EQ(s.snake->movePositions[0], glm::vec2(0, 0));
}

}  // namespace
}  // namespace inkworm
