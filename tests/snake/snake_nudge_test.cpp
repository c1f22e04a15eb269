// snake_nudge_test.cpp: refused moves on the 4 x 3 playground: the hub hears of each refused
// square once per grab, once the finger reaches into it, and the dragged end leans toward it
// and springs back in about 0.12 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/polyline.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;
using V = glm::vec2;

struct Refusal {
    bool isHead;
    Square square;
    bool operator==(const Refusal&) const = default;
};

class Refusals {
  public:
    Refusals() {
        ActionController::MoveWasRefused.Add(this, "record", [this](bool isHead, int x, int y) {
            seen.push_back({isHead, {x, y}});
        });
    }
    std::vector<Refusal> seen;
};

// Walks the head from (0, 0) up and along the lower board row to (3, 1): entries (3,1) (2,1)
// (1,1) (0,1).
void HeadToRowEnd(BoardScene& s) {
    s.Press(s.HeadPos());
    s.Walk({{0, 1}, {3, 1}});
}

TEST(RefusedMove, EachRefusedSquareIsHeardOncePerGrab) {
    struct Case {
        const char* name;
        std::vector<V> pushes;  // pointer positions after reaching (3, 1), one frame each
        std::vector<Refusal> expected;
    };
    const Case cases[] = {
        {"the array's edge", {{3.8f, 1}}, {{true, {4, 1}}}},
        {"held and jiggled against the edge",
         {{3.8f, 1}, {3.6f, 1}, {3.85f, 1}, {3.75f, 1}, {3.9f, 1}},
         {{true, {4, 1}}}},
        // The finger stays on the head's own square, or only just past its middle.
        {"a push inside the square", {{3.4f, 1}, {3.45f, 1}, {3.3f, 1}}, {}},
        {"a wobble about the middle", {{3.5f, 1}, {3.55f, 1}, {3.62f, 1}, {3.48f, 1}}, {}},
        {"straight back at the neck", {{2.2f, 1}}, {{true, {2, 1}}}},
        {"pulled back inside the square", {{2.6f, 1}, {2.45f, 1}}, {}},
        {"two squares, each once",
         {{3.8f, 1}, {2.2f, 1}, {3.8f, 1}, {2.2f, 1}},
         {{true, {4, 1}}, {true, {2, 1}}}},
    };
    for (const Case& c : cases) {
        BoardScene s;
        s.Build(testing::Playground());
        Refusals refusals;
        HeadToRowEnd(s);
        ASSERT_EQ(s.Entry(0), (Square{3, 1})) << c.name << ": " << s.State();
        for (V p : c.pushes) s.MoveTo(p);
        EXPECT_EQ(refusals.seen, c.expected) << c.name << ": " << s.State();
        EXPECT_EQ(s.Entry(0), (Square{3, 1})) << c.name << ": " << s.State();
    }
}

TEST(RefusedMove, ANewGrabMayBeRefusedAgainAndTheTailIsToo) {
    BoardScene s;
    s.Build(testing::Playground());
    Refusals refusals;
    HeadToRowEnd(s);
    s.MoveTo({3.8f, 1});
    s.Release();
    s.Settle();
    s.Press(s.HeadPos());
    s.MoveTo({3.8f, 1});
    s.Release();
    s.Settle();
    // The tail at (0, 1) has held (0, 0) below it; (0, 2) above it is an empty cell it never held.
    s.Press(s.TailPos());
    s.MoveTo({0, 1.8f});
    EXPECT_EQ(refusals.seen,
              (std::vector<Refusal>{{true, {4, 1}}, {true, {4, 1}}, {false, {0, 2}}}))
        << s.State();
}

TEST(RefusedMove, TheDraggedEndLeansTowardTheSquareAndSpringsBack) {
    BoardScene s;
    s.Build(testing::Playground());
    HeadToRowEnd(s);
    s.MoveTo({3.8f, 1});
    // Game time, frame by frame, with the pointer held still against the edge.
    float furthest = 0;
    double settledAfter = -1;
    const double start = engine::Time::timeAsDouble();
    for (int frame = 0; frame < 30; ++frame) {
        s.h.Step();
        const V head = s.HeadPos();
        EXPECT_NEAR(head.y, 1, 1e-4f) << "the lean is along the push only; " << s.State();
        EXPECT_GE(head.x, 3 - 1e-4f) << "never away from the refused square; " << s.State();
        furthest = std::max(furthest, head.x - 3);
        if (settledAfter < 0 && frame > 0 && std::abs(head.x - 3) < 1e-4f)
            settledAfter = engine::Time::timeAsDouble() - start;
        // The polyline's first point rides with the head.
        EXPECT_NEAR(s.snake->lineRenderer->GetPosition(0).x, head.x, 1e-4f) << s.State();
    }
    EXPECT_NEAR(furthest, Snake::kNudgeDistance, 0.02f);
    EXPECT_GT(settledAfter, Snake::kNudgeSeconds - 1e-6);
    EXPECT_LT(settledAfter, Snake::kNudgeSeconds + 2.0 / 60);
}

// Pulled back into the neck the head is told no, but it never leans onto the neck nor ahead of
// the finger: it waits half a square back, between its square and the neck's.
TEST(RefusedMove, TheHeadPulledIntoItsNeckNeverLeansOntoIt) {
    BoardScene s;
    s.Build(testing::Playground());
    Refusals refusals;
    HeadToRowEnd(s);
    for (V p : {V{2.6f, 1}, V{2.2f, 1}, V{1.9f, 1}}) {
        s.MoveTo(p);
        for (int frame = 0; frame < 10; ++frame) {
            s.h.Step();
            EXPECT_GE(s.HeadPos().x, 2.5f - 1e-4f) << s.State();
            EXPECT_GE(s.HeadPos().x, p.x - 1e-4f) << "ahead of the finger; " << s.State();
            const V neck = s.SegmentPos(0);
            EXPECT_GE(std::abs(s.HeadPos().x - neck.x) + std::abs(s.HeadPos().y - neck.y),
                      1 - 1e-3f)
                << s.State();
        }
    }
    EXPECT_EQ(refusals.seen, (std::vector<Refusal>{{true, {2, 1}}}));
}

TEST(RefusedMove, AllowedMoveOrReleaseCutsTheLeanShort) {
    BoardScene s;
    s.Build(testing::Playground());
    HeadToRowEnd(s);
    s.MoveTo({3.8f, 1});
    s.h.Step();
    ASSERT_GT(s.HeadPos().x, 3.01f) << s.State();
    // Up is a free cell: the drag takes the head there and the lean stops writing.
    s.MoveTo({3, 1.3f});
    s.Settle(3);
    testing::Near(s.HeadPos(), {3, 1.3f}, s.State());
    s.MoveTo({3, 1});
    s.MoveTo({3.8f, 1});
    s.h.Step();
    s.Release();
    s.Settle();
    testing::Near(s.HeadPos(), {3, 1}, s.State());
}

}  // namespace
}  // namespace inkworm
