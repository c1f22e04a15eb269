// Scenario tests of play by keys: a key move is a one-square drag and a release, so it must
// leave the board exactly as the same move by the pointer does, be refused where a drag is,
// and wait whenever the pointer's input waits.
#include "game/snake/key_moves.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene_object.hpp"
#include "engine/services/vibration.hpp"
#include "engine/ui/widgets.hpp"
#include "game/data/player_data.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using engine::Key;
using testing::BoardScene;

// Plays one key press over two frames: the first runs with the key down, the second with it up, so
// tapping the same key twice gives two separate presses. Shift goes down before the key, so the
// frame that sees the key also sees Shift held.
void Tap(BoardScene& s, Key key, bool shift = false) {
    if (shift) s.h.platform.KeyPress(Key::Shift);
    s.h.platform.KeyPress(key);
    s.h.Step();
    s.h.platform.KeyRelease(key);
    if (shift) s.h.platform.KeyRelease(Key::Shift);
    s.h.Step();
}

std::vector<Square> Entries(const BoardScene& s) {
    std::vector<Square> out;
    for (const Square& e : s.grid->Rules().Entries()) out.push_back(e);
    return out;
}

std::set<Square> Painted(const BoardScene& s) {
    std::set<Square> out;
    for (std::int32_t x = 0; x < s.grid->columns; ++x)
        for (std::int32_t y = 0; y < s.grid->rows; ++y)
            if (const GridCell* c = s.grid->CellAt(x, y); c && c->State() == CellState::Full)
                out.insert({x, y});
    return out;
}

// Counts releases and refusals for as long as it lives. The callbacks capture this, so the
// destructor must unsubscribe them, or a later event would write into a dead object.
struct Counter {
    int stopped = 0, blocked = 0;
    explicit Counter() {
        ActionController::MoveWasStopped.Add(this, "count", [this] { ++stopped; });
        ActionController::MoveWasRefused.Add(this, "count", [this](bool, int, int) { ++blocked; });
    }
    ~Counter() {
        ActionController::MoveWasRefused.Remove(this, "count");
        ActionController::MoveWasStopped.Remove(this, "count");
    }
};

// The segments start with the part behind the head, so the head's position is kept separately.
struct Snapshot {
    std::vector<Square> entries;
    std::set<Square> painted;
    std::vector<glm::vec2> segments;
    glm::vec2 head;
};

Snapshot Take(const BoardScene& s) {
    Snapshot out{Entries(s), Painted(s), {}, s.HeadPos()};
    for (std::size_t i = 0; i < s.snake->snakeBodyPartList.size(); ++i)
        out.segments.push_back(s.SegmentPos(i));
    return out;
}

// The pointer run records one snapshot after each move, and the key run is compared with them move
// by move, so a difference shows at the move that caused it.
TEST(KeyMoves, EachKeyLeavesTheBoardAsTheSameDragAndReleaseDoes) {
    // Four head moves by key against the same squares dragged one release at a time.
    const std::vector<std::pair<Key, glm::vec2>> moves = {
        {Key::Up, {0, 1}}, {Key::D, {1, 1}}, {Key::Right, {2, 1}}, {Key::W, {2, 2}}};
    std::vector<Snapshot> dragged;
    {
        // This scene ends with its block, before the key scene is built; just the snapshots
        // outlive it.
        BoardScene s;
        s.Build(testing::Playground());
        for (const auto& move : moves) {
            s.Press(s.HeadPos());
            s.Walk({move.second});
            s.Release();
            s.Settle();
            dragged.push_back(Take(s));
        }
    }
    BoardScene s;
    s.Build(testing::Playground());
    Counter count;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        Tap(s, moves[m].first);
        // Checked before Settle: the release must come within the two frames of the tap itself.
        EXPECT_EQ(count.stopped, static_cast<int>(m) + 1) << "one release per key";
        s.Settle();
        const Snapshot got = Take(s);
        EXPECT_EQ(got.entries, dragged[m].entries) << s.State();
        EXPECT_EQ(got.painted, dragged[m].painted) << s.State();
        for (std::size_t i = 0; i < got.segments.size(); ++i)
            testing::Near(got.segments[i], dragged[m].segments[i], s.State());
        testing::Near(got.head, moves[m].second, s.State());
    }
    EXPECT_EQ(count.blocked, 0);
}

// The body case, traced: Up and Right leave entries (1,1) (0,1) (0,0) (1,0), so S aims at (1,0),
// where the tail stands. In the last case the tail is at (2,0) after Up and its trail leads right
// to (3,0), so Shift+Up aims off it.
TEST(KeyMoves, RefusedMovesChangeNothingAndAreReportedOnce) {
    struct Case {
        const char* name;
        std::vector<Key> before;  // head moves first
        Key key;
        bool shift;
    };
    const Case cases[] = {
        {"head left at the array's edge", {}, Key::Left, false},
        {"head back onto the neck", {Key::Up}, Key::Down, false},
        {"head into the snake's own body", {Key::Up, Key::Right}, Key::S, false},
        {"tail before any head step", {}, Key::Backspace, false},
        {"tail toward a square off its trail", {Key::Up}, Key::Up, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene s;
        s.Build(testing::Playground());
        for (Key k : c.before) Tap(s, k);
        s.Settle();
        const auto entries = Entries(s);
        const auto painted = Painted(s);
        // Subscribed after the preparing moves, so the count covers the tested key alone.
        Counter count;
        Tap(s, c.key, c.shift);
        s.Settle();
        EXPECT_EQ(Entries(s), entries) << s.State();
        // A refused head move still ends as a release: like a tap on the head, it paints the
        // head's own square, and nothing else.
        std::set<Square> allowed = painted;
        // Shift and Backspace mark the tail cases, which may paint nothing. With no earlier move
        // the head's square (0,0) is newly painted here; after earlier moves their release has
        // already painted it, and the insert changes nothing.
        if (!c.shift && c.key != Key::Backspace) allowed.insert(entries.front());
        EXPECT_EQ(Painted(s), allowed) << s.State();
        EXPECT_EQ(count.blocked, 1);
    }
}

TEST(KeyMoves, BackspaceShiftArrowAndZBackTheTailOutAlongItsTrail) {
    BoardScene s;
    s.Build(testing::Playground());
    for (Key k : {Key::Up, Key::Right, Key::Right}) Tap(s, k);
    s.Settle();
    ASSERT_EQ(Entries(s), (std::vector<Square>{{2, 1}, {1, 1}, {0, 1}, {0, 0}})) << s.State();
    const auto painted = Painted(s);
    int putDown = 0;
    // Subscribed after the three head moves because each head step raises this event; the zero
    // expected below shows that backing the tail out does not.
    ActionController::FigureWasPuttedDown.Add(&putDown, "count", [&putDown] { ++putDown; });

    Tap(s, Key::Backspace);
    s.Settle();
    // The tail goes from (0,0) back to (1,0), the square it left last, and each entry takes the
    // place of the one behind it. The head gives up (2,1), so the painted squares drop from four
    // to three.
    EXPECT_EQ(Entries(s), (std::vector<Square>{{1, 1}, {0, 1}, {0, 0}, {1, 0}})) << s.State();
    EXPECT_EQ(s.grid->CellAt(2, 1)->State(), CellState::Empty) << s.State();
    EXPECT_EQ(Painted(s).size(), painted.size() - 1);

    Tap(s, Key::Right, true);  // Shift+Right: the tail's next square back lies to its right
    Tap(s, Key::Z);
    s.Settle();
    // Three steps back undo the three head moves, which is the starting layout again.
    EXPECT_EQ(Entries(s), (std::vector<Square>{{0, 0}, {1, 0}, {2, 0}, {3, 0}})) << s.State();
    EXPECT_EQ(putDown, 0);
    testing::Near(s.TailPos(), {3, 0}, s.State());
}

TEST(KeyMoves, KeysWaitWhileInputWaitsAndVibrateLikeAGrab) {
    BoardScene s;
    s.Build(testing::Playground());
    PlayerData::SetIsVibrationOn(true);
    // Zeroed so that the counts below come from this test's own grabs.
    engine::Vibration::ResetCount();
    const auto start = Entries(s);

    ActionController::PauseGame.Raise(true);
    Tap(s, Key::Up);
    EXPECT_EQ(Entries(s), start) << "paused";
    ActionController::PauseGame.Raise(false);

    // A focused text field takes the letters for itself.
    auto& fieldObject = engine::SceneObject::Create("Field");
    fieldObject.AddComponent<engine::TextInput>().focused = true;
    s.h.Step();
    // A letter rather than an arrow, since it is a key that also types text.
    Tap(s, Key::W);
    EXPECT_EQ(Entries(s), start) << "typing";
    engine::Destroy(fieldObject);
    s.h.Step();

    // The pointer holding the snake owns it until released.
    s.Press(s.HeadPos());
    Tap(s, Key::Up);
    EXPECT_EQ(Entries(s), start) << "pointer held";
    s.Release();
    s.Settle();
    const int afterPointer = engine::Vibration::RequestCount();
    EXPECT_EQ(afterPointer, 1);  // the pointer's own grab

    Tap(s, Key::Up);
    // One square up, not more: the keys ignored while paused, typing and held were dropped, not
    // saved for later.
    EXPECT_EQ(s.Entry(0), (Square{0, 1})) << s.State();
    EXPECT_EQ(engine::Vibration::RequestCount(), afterPointer + 1);
    // The latest request is the key's, so this is the duration of its own vibration.
    EXPECT_EQ(engine::Vibration::LastDuration(), 100);
}

TEST(KeyMoves, APadsDirectionsMoveTheHeadAndItsShoulderBacksTheTailOut) {
    BoardScene s;
    s.Build(testing::Playground());
    for (Key k : {Key::PadUp, Key::PadRight}) Tap(s, k);
    s.Settle();
    EXPECT_EQ(Entries(s), (std::vector<Square>{{1, 1}, {0, 1}, {0, 0}, {1, 0}})) << s.State();
    Tap(s, Key::PadShoulder);
    s.Settle();
    // The tail backs from (1,0) to (2,0) and the head returns to (0,1).
    EXPECT_EQ(Entries(s), (std::vector<Square>{{0, 1}, {0, 0}, {1, 0}, {2, 0}})) << s.State();
    // Shift is the keyboard's: with a pad's direction it still moves the head.
    Tap(s, Key::PadRight, true);
    s.Settle();
    // The square tells the two readings apart: had Shift counted, the tail would have backed right
    // onto (3,0), the last square of its trail, and the head would stand on (0,0).
    EXPECT_EQ(s.Entry(0), (Square{1, 1})) << s.State();
}

}  // namespace
}  // namespace inkworm

namespace inkworm {
namespace {

// Keys pressed in one frame play one move a frame, in the order they went down, and each key
// move sounds as a mouse step does: the step alone, no grab with it.
TEST(KeyMoves, KeysPressedTogetherMoveInPressOrderEachWithOnlyTheStepsSound) {
    BoardScene s;
    s.Build(testing::Playground());  // head (0,0), the board above it
    int grabs = 0, steps = 0;
    ActionController::SnakeWasGrabbed.Add(&grabs, "count", [&grabs](bool) { ++grabs; });
    ActionController::FigureWasPuttedDown.Add(&steps, "count", [&steps] { ++steps; });
    // Up then Right in one frame: up to (0,1) first, then right to (1,1). The other order
    // (right first) would be refused at the body.
    s.h.platform.KeyPress(Key::Up);
    s.h.platform.KeyPress(Key::Right);
    s.h.Step();
    EXPECT_EQ(s.Entry(0), (Square{0, 1})) << s.State();
    s.h.platform.KeyRelease(Key::Up);
    s.h.platform.KeyRelease(Key::Right);
    s.h.Step();
    EXPECT_EQ(s.Entry(0), (Square{1, 1})) << s.State();
    s.Settle();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(grabs, 0);
}

}  // namespace
}  // namespace inkworm
