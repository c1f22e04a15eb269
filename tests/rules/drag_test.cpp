// Tests of a finger dragging an end of the snake: which single-square moves each frame makes,
// which refusals the player is told of (once per square per grab, only when the finger reaches
// into the square), and how the snake leans with what is left of the finger's offset.
#include "game/rules/drag.hpp"

#include <gtest/gtest.h>

#include "tests/rules/rules_board.hpp"

namespace inkworm::rules {
namespace {

// The corridor board of the position tests: head (3, 1) entering the 4 x 2 board from below.
Position Corridor() {
    return Drawn({"1111", "1111", "...."}, {{3, 1}, {3, 0}, {2, 0}, {1, 0}});
}

struct Frames {
    std::vector<Square> heads;       // the head after each frame
    std::vector<Square> told;        // refused squares the player was told of
    std::vector<std::size_t> moves;  // moves made in each frame
    Lean last;
};

Frames Play(Position& p, bool head, const std::vector<Offset>& pointer) {
    Frames f;
    Drag drag(head, {static_cast<float>((head ? p.Head() : p.Tail())[0]),
                     static_cast<float>((head ? p.Head() : p.Tail())[1])});
    for (const Offset& at : pointer) {
        const DragFrame frame = drag.Follow(
            p, at, [&p, head](const Square& d) { return head ? p.StepHead(d) : p.StepTail(d); });
        f.heads.push_back(p.Head());
        if (frame.refused) f.told.push_back(frame.refused->to);
        f.moves.push_back(frame.moves.size());
        f.last = frame.lean;
    }
    return f;
}

TEST(RulesDrag, TheFingerAsksForSquaresAndIsToldOfRefusalsOnlyWhenItReachesIntoThem) {
    struct Case {
        const char* name;
        std::vector<Offset> pointer;  // world points, the head's drag pressed on (3, 1)
        Square head;                  // where the head ends
        std::vector<Square> told;
    };
    const std::vector<Case> cases{
        {"short of the middle", {{2.6f, 1}}, {3, 1}, {}},
        {"past the middle", {{2.4f, 1}}, {2, 1}, {}},
        // A flick over three squares in one frame walks them all.
        {"a flick", {{0.2f, 1}}, {0, 1}, {}},
        // A flick up and on past the board's top stops where the rules refuse.
        {"a flick into the edge", {{3, 3.9f}}, {3, 2}, {{3, 3}}},
        // After a step the finger lies on the middle; wobbling there asks for nothing.
        {"a wobble after a step",
         {{2.45f, 1}, {2.55f, 1}, {2.48f, 1}, {2.6f, 1}, {2.4f, 1}},
         {2, 1},
         {}},
        {"back at the neck, reaching into it", {{2.4f, 1}, {3.25f, 1}}, {2, 1}, {{3, 1}}},
        {"a wall pushed once and again", {{3.8f, 1}, {3.5f, 1}, {3.9f, 1}}, {3, 1}, {{4, 1}}},
        // Equal offsets ask sideways: into the edge, refused, and not up instead.
        {"equal offsets go sideways", {{3.75f, 1.75f}}, {3, 1}, {{4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = Corridor();
        const Frames f = Play(p, true, c.pointer);
        EXPECT_EQ(f.heads.back(), c.head);
        EXPECT_EQ(f.told, c.told);
    }
}

TEST(RulesDrag, WhatNoMoveTookLeansTheSnake) {
    struct Case {
        const char* name;
        std::vector<Offset> pointer;
        Lean::Kind kind;
        float length;
    };
    const std::vector<Case> cases{
        {"toward a free square", {{2.7f, 1}}, Lean::Kind::Forward, 0.3f},
        {"back after a step, at most half a square",
         {{2.4f, 1}, {3.2f, 1}},
         Lean::Kind::Back,
         0.5f},
        {"toward a wall", {{3.3f, 1}}, Lean::Kind::Stand, 0.3f},
        {"toward the neck before any step", {{3, 0.7f}}, Lean::Kind::Stand, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = Corridor();
        const Frames f = Play(p, true, c.pointer);
        EXPECT_EQ(f.last.kind, c.kind);
        if (c.kind != Lean::Kind::Stand) {
            EXPECT_NEAR(f.last.length, c.length, 1e-4f);
        }
    }
}

TEST(RulesDrag, TheTailWalksBackTheWayItCameAndLeansForwardAgainTowardWhatItGaveUp) {
    Position p = Corridor();
    for (const Square& d : {kLeft, kLeft, kUp}) ASSERT_TRUE(p.StepHead(d).moved());
    // Tail (3, 1) -> back (3, 0) -> (2, 0) -> (1, 0): a flick down and left walks both.
    Drag drag(false, {3, 1});
    auto follow = [&](Offset at) {
        return drag.Follow(p, at, [&p](const Square& d) { return p.StepTail(d); });
    };
    DragFrame f = follow({3, 0.4f});
    EXPECT_EQ(f.moves.size(), 1u);
    EXPECT_EQ(p.Tail(), (Square{3, 0}));
    // Pulled back toward the body: the snake leans toward the square the head gave up.
    f = follow({3, 0.7f});
    EXPECT_EQ(f.lean.kind, Lean::Kind::Forward);
    EXPECT_EQ(f.lean.ahead, (Square{1, 2}));
    f = follow({1.2f, 0});
    EXPECT_EQ(f.moves.size(), 2u);
    EXPECT_EQ(p.Tail(), (Square{1, 0}));
    EXPECT_EQ(p.StepsTaken(), 0u);
    // Nowhere further: the finger reaching on is told once.
    f = follow({0.2f, 0});
    ASSERT_TRUE(f.refused);
    EXPECT_EQ(f.refused->refusal, Refusal::NotYet);
    EXPECT_FALSE(follow({0.1f, 0}).refused);
}

}  // namespace
}  // namespace inkworm::rules
