// Scenario tests of the input controller: presses that the user interface takes (a button or a
// dialog's dim that lies over the snake keeps the board from grabbing it), and the one camera
// through which the grab and the drag see the pointer.
#include "game/snake/input_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/ui_input.hpp"
#include "engine/ui/widgets.hpp"
#include "game/events/action_controller.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;

// A canvas with one element of `size` pixels centred on the screen point `at`; a button when
// `button`, otherwise a plain image that catches the pointer (a dialog's dim).
engine::SceneObject& UiOver(BoardScene& s, glm::vec2 at, bool button, int& clicks) {
    auto& canvasObject = engine::SceneObject::Create("TestCanvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.referenceResolution = glm::vec2(s.h.platform.ScreenSize());
    auto& element = engine::SceneObject::Create("Over", &canvasObject);
    element.AddComponent<engine::RectBox>().Pin(at / glm::vec2(s.h.platform.ScreenSize()),
                                                {120, 120});
    element.AddComponent<engine::UiImage>();
    if (button) element.AddComponent<engine::Button>().onClick.Subscribe([&clicks] { ++clicks; });
    s.h.Step();
    return canvasObject;
}

TEST(InputControllerUi, PressOnAButtonOverTheHeadGrabsNothing) {
    BoardScene s;
    s.Build(testing::Playground());
    int clicks = 0;
    engine::SceneObject& ui = UiOver(s, s.ToScreen(s.HeadPos()), true, clicks);
    ASSERT_TRUE(engine::UiInput::IsOverUi(s.ToScreen(s.HeadPos())));

    const int painted = s.PaintedCount();
    s.Press(s.HeadPos());
    s.Release();
    EXPECT_EQ(clicks, 1) << "the button took the tap";
    EXPECT_EQ(s.snake->snakeCell->gameObject().localScale(), glm::vec3(1, 1, 1))
        << "a grab would have lifted the segments";

    s.Press(s.HeadPos());
    EXPECT_FALSE(s.snake->Held()) << s.State();
    s.Walk({{0, 0.6f}, {0, 1}});
    s.Release();
    s.Settle(5);
    testing::Near(s.HeadPos(), {0, 0}, s.State());
    EXPECT_EQ(s.Entry(0), (Square{0, 0})) << s.State();
    EXPECT_EQ(s.PaintedCount(), painted) << s.State();

    // With the button gone the same gesture walks the head in.
    engine::Destroy(ui);
    s.Settle(1);
    s.Press(s.HeadPos());
    EXPECT_TRUE(s.snake->Held()) << s.State();
    s.Walk({{0, 0.6f}, {0, 1}});
    s.Release();
    s.Settle(5);
    EXPECT_EQ(s.Entry(0), (Square{0, 1})) << s.State();
}

TEST(InputControllerUi, DimOverTheTailAndPressesBesideIt) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 1}});
    s.Release();
    s.Settle();
    ASSERT_EQ(s.Entry(0), (Square{0, 1})) << s.State();

    int clicks = 0;
    UiOver(s, s.ToScreen(s.TailPos()), false, clicks);
    // The tail is under the dim: pressing it and dragging back leaves the snake where it is.
    s.Press(s.TailPos());
    s.Walk({{3, 0}});
    s.Release();
    s.Settle();
    EXPECT_EQ(s.Entry(0), (Square{0, 1})) << s.State();
    // The head lies outside the dim and still answers.
    s.Press(s.HeadPos());
    s.Walk({{1, 1}});
    s.Release();
    s.Settle();
    EXPECT_EQ(s.Entry(0), (Square{1, 1})) << s.State();
}

// The controller's own camera frames the board at half the main camera's size: the grab's ray
// cast and the drag's steps must read the pointer through it alike, or a drag of one square
// through this camera would walk two squares through the main one.
TEST(InputControllerCamera, GrabAndDragReadThePointerThroughTheSameCamera) {
    BoardScene s;
    s.Build(testing::Playground());
    const engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    auto& sideObject = engine::SceneObject::Create("Side Camera");
    sideObject.SetPosition(main->gameObject().position());
    auto& side = sideObject.AddComponent<engine::Camera>();
    side.orthographicSize = main->orthographicSize / 2;
    auto* input = engine::FindObjectOfType<InputController>();
    ASSERT_NE(input, nullptr);
    input->mCamera = &side;
    s.h.Step();
    ASSERT_EQ(engine::Camera::main(), main);

    const auto through = [&side](glm::vec2 world) {
        return glm::vec2(side.WorldToScreenPoint({world, 0}));
    };
    const int painted = s.PaintedCount();
    s.h.platform.Press(through({0, 0}));
    s.h.Step();
    ASSERT_TRUE(s.snake->Held()) << "the ray through the side camera hits the head";
    for (float y = 0.1f; y <= 1.0001f; y += 0.1f) {
        s.h.platform.MoveTo(through({0, y}));
        s.h.Step();
    }
    s.Release();
    s.Settle();
    EXPECT_EQ(s.Entry(0), (Square{0, 1})) << s.State();
    EXPECT_EQ(s.Entry(1), (Square{0, 0})) << s.State();
    EXPECT_EQ(s.PaintedCount(), painted + 2)
        << "the square left and the one let go on; " << s.State();
}

// A thumb resting on the board does not block the finger that lands on the head: that finger
// drives the drag, a third on the tail changes nothing, and lifting the driver releases even
// while the others stay down.
TEST(InputControllerTouch, TheFingerOnTheHeadDrivesWhateverOthersRest) {
    BoardScene s;
    s.Build(testing::Playground());
    int ups = 0;
    ActionController::ButtonUp.Add(&ups, "count", [&ups](bool) { ++ups; });
    auto* input = engine::FindObjectOfType<InputController>();
    ASSERT_NE(input, nullptr);
    const int painted = s.PaintedCount();
    s.h.platform.TouchBegin(7, s.ToScreen({2, 2}));  // the resting thumb, on a board cell
    s.h.Step();
    EXPECT_EQ(input->draggedFigure.get(), nullptr);
    s.h.platform.TouchBegin(2, s.ToScreen(s.HeadPos()));
    s.h.Step();
    ASSERT_NE(input->draggedFigure.get(), nullptr) << "the second finger did not grab the head";
    EXPECT_EQ(input->DraggingFinger(), 2);
    EXPECT_TRUE(input->isHead);
    s.h.platform.TouchBegin(3, s.ToScreen(s.TailPos()));
    for (float y = 0.1f; y <= 1.0001f; y += 0.1f) {
        s.h.platform.TouchMove(2, s.ToScreen({0, y}));
        s.h.platform.TouchMove(7, s.ToScreen({2.5f, 2 - y}));  // the thumb shifts as it rests
        s.h.Step();
    }
    EXPECT_EQ(input->DraggingFinger(), 2);
    EXPECT_TRUE(input->isHead);
    s.h.platform.TouchEnd(3, s.ToScreen(s.TailPos()));
    s.h.Step();
    EXPECT_EQ(ups, 0);
    s.h.platform.TouchEnd(2, s.ToScreen({0, 1}));
    s.h.Step();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(input->draggedFigure.get(), nullptr);
    s.Settle();
    EXPECT_EQ(s.Entry(0), (Square{0, 1})) << s.State();
    EXPECT_EQ(s.PaintedCount(), painted + 2) << s.State();
    s.h.platform.TouchEnd(7, s.ToScreen({2, 1}));
    s.h.Step();
    EXPECT_EQ(ups, 1);
}

// The screen turns (or the window is resized) while the head is held a little way up: the drag
// ends there as a release does, once, and the finger or button still down moves nothing more.
TEST(InputControllerTouch, AScreenSizeChangeMidDragEndsItAsARelease) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "finger" : "mouse");
        BoardScene s;
        s.Build(testing::Playground());
        int ups = 0;
        ActionController::ButtonUp.Add(&ups, "count", [&ups](bool) { ++ups; });
        auto* input = engine::FindObjectOfType<InputController>();
        const auto press = [&](glm::vec2 w) {
            touch ? s.h.platform.TouchBegin(1, s.ToScreen(w)) : s.h.platform.Press(s.ToScreen(w));
            s.h.Step();
        };
        const auto move = [&](glm::vec2 w) {
            touch ? s.h.platform.TouchMove(1, s.ToScreen(w)) : s.h.platform.MoveTo(s.ToScreen(w));
            s.h.Step();
        };
        press(s.HeadPos());
        ASSERT_NE(input->draggedFigure.get(), nullptr);
        move({0, 0.2f});
        move({0, 0.3f});
        const glm::ivec2 turned{s.h.platform.ScreenSize().y, s.h.platform.ScreenSize().x};
        s.h.platform.SetScreenSize(turned);
        s.h.Step();
        EXPECT_EQ(ups, 1);
        EXPECT_EQ(input->draggedFigure.get(), nullptr);
        s.Settle();
        const glm::vec2 settled = s.HeadPos();
        EXPECT_NEAR(settled.x, 0, 1e-3f);
        EXPECT_NEAR(settled.y, 0, 1e-3f) << "the release at 0.3 snaps back; " << s.State();
        for (float y = 0.4f; y <= 1.2f; y += 0.2f) move({0, y});
        EXPECT_EQ(s.HeadPos(), settled) << "the finger kept driving after the turn";
        touch ? s.h.platform.TouchEnd(1, s.ToScreen({0, 1.2f})) : s.h.platform.Release();
        s.h.Step();
        EXPECT_EQ(ups, 1);
    }
}

}  // namespace
}  // namespace inkworm

namespace inkworm {
namespace {

// Where a press takes the snake: within half a cell beyond an end's cell on the desktop, 44 CSS
// pixels on the web; the nearer end when both are in reach; nothing beyond them.
TEST(InputController, APressNearAnEndTakesTheNearerOneAndOneFarFromBothNothing) {
    struct Case {
        const char* name;
        glm::vec2 press;
        int taken;  // 0 nothing, 1 head, 2 tail
    };
    // Playground: head (0,0), tail (3,0).
    const Case desktop[] = {
        {"on the head", {0, 0}, 1},
        {"beyond the head's cell, within half a cell", {-0.9f, 0.3f}, 1},
        {"on the neck's near half", {0.8f, 0}, 1},
        {"between the ends, out of reach of both", {1.5f, 0}, 0},
        {"above the tail, within reach", {3, 0.95f}, 2},
        {"far above the head", {0, 1.2f}, 0},
    };
    for (const Case& c : desktop) {
        SCOPED_TRACE(c.name);
        BoardScene s;
        s.Build(testing::Playground());
        s.Press(c.press);
        const InputController* input = engine::FindObjectOfType<InputController>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(static_cast<bool>(input->draggedFigure), c.taken != 0) << s.State();
        if (c.taken != 0) {
            EXPECT_EQ(input->isHead, c.taken == 1);
        }
        s.Release();
    }
    // Two ends side by side: the nearer centre wins.
    for (const Case& c :
         {Case{"nearer the head", {0.4f, 1}, 1}, Case{"nearer the tail", {0.6f, 1}, 2}}) {
        SCOPED_TRACE(c.name);
        BoardScene s;
        s.Build(testing::LevelFromRows({"11", "ab"}, {{0, 0}, {1, 0}}));
        s.Press({c.press.x, 0});
        const InputController* input = engine::FindObjectOfType<InputController>();
        ASSERT_TRUE(input->draggedFigure);
        EXPECT_EQ(input->isHead, c.taken == 1);
    }
    // The web: a fingertip's 44 CSS pixels beyond the cell, whatever the cell's size.
    BoardScene s;
    engine::PlatformFacts web;
    web.isWeb = true;
    s.h.platform.SetFacts(web);
    s.Build(testing::Playground());
    const InputController* input = engine::FindObjectOfType<InputController>();
    const float reach = input->GrabReach(s.ToScreen({0, 0}));
    const float pixelsPerUnit = glm::distance(s.ToScreen({0, 0}), s.ToScreen({1, 0}));
    EXPECT_NEAR(reach * pixelsPerUnit, InputController::kGrabReachCssPixels, 0.5f);
    s.Press({0, 0.5f + reach * 0.9f});
    EXPECT_TRUE(s.snake->Held());
    s.Release();
    s.Press({0, 0.5f + reach * 1.1f});
    EXPECT_FALSE(s.snake->Held());
}

}  // namespace
}  // namespace inkworm
