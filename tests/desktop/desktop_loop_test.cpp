// desktop_loop_test.cpp: the engine runs in the real window: its scene's sprite, moved by a
// tween in game time, is where the engine's camera says when the loop takes its screenshot; and
// a scene at rest lets the loop sleep between its few frames, waking for a delayed call.
#include "engine/backends/desktop/desktop_loop.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {
namespace {

// A fixed-size window without sound; false when there is no display.
bool OpenWindow(DesktopPlatform& platform, int width, int height, bool vsync = true) {
    DesktopOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    o.audio = false;
    o.vsync = vsync;
    return platform.Open(o);
}

TEST(DesktopLoop, StepsTheEngineAndShootsTheFrame) {
    DesktopPlatform platform;
    if (!OpenWindow(platform, 240, 320))
        GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";

    Image green;
    green.width = green.height = 4;
    for (int i = 0; i < 16; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
    TextureRegistry::Set("test/loop_green", green);
    Scenes::Register("DesktopLoopTest", [] {
        auto& cam = SceneObject::Create("Main Camera", nullptr);
        cam.SetTag("MainCamera");
        auto& camera = cam.AddComponent<Camera>();
        camera.orthographicSize = 4;
        camera.backgroundColor = {0, 0, 0, 1};
        auto& block = SceneObject::Create("Block", nullptr);
        block.SetPosition({2, 0, 0});
        block.AddComponent<Sprite>().texture = "test/loop_green";
        Tweens::Move(block, {-2, 1, 0}, 0.2);
    });

    Engine engine(platform);
    engine.LoadSceneNow("DesktopLoopTest");
    std::string path = std::string(INKWORM_TEST_OUTPUT_DIR) + "/loop_test.png";
    std::remove(path.c_str());
    DesktopLoopOptions loop;
    loop.fixedStep = true;
    loop.screenshotAfter = 0.4;
    loop.screenshotPath = path;
    loop.quitAfter = 0.5;
    EXPECT_EQ(RunDesktopLoop(engine, platform, loop), 0);
    EXPECT_NEAR(engine.time(), 0.5, 1.0 / 30);

    // The screenshot is the last presented frame: read it back through a fresh capture of the
    // engine's draw list and check the block arrived at (-2, 1).
    Image img = platform.Capture(engine.drawList());
    glm::vec2 fb = platform.FramebufferSize();
    float halfH = 4, halfW = 4 * 240 / 320.0f;
    auto at = [&](glm::vec2 w) {
        int x = int((w.x / halfW + 1) / 2 * fb.x), y = int((1 - w.y / halfH) / 2 * fb.y);
        return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 1];
    };
    EXPECT_EQ(at({-2, 1}), 255);
    EXPECT_EQ(at({2, 0}), 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << "no screenshot at " << path;
    if (f) std::fclose(f);
}

struct FrameCounter : Component {
    int frames = 0;
    double firedAt = -1;
    void Update() override { ++frames; }
};

TEST(DesktopLoop, ARestingSceneSleepsBetweenFramesAndWakesForADelayedCall) {
    DesktopPlatform platform;
    // Without vsync nothing but the loop's own waits can slow it down.
    if (!OpenWindow(platform, 120, 160, false))
        GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    Scenes::Register("DesktopIdleTest", [] {
        auto& cam = SceneObject::Create("Main Camera", nullptr);
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        auto& counter = SceneObject::Create("Counter", nullptr).AddComponent<FrameCounter>();
        counter.CallLater(0.3, [&counter] { counter.firedAt = Time::timeAsDouble(); });
    });
    Engine engine(platform);
    engine.LoadSceneNow("DesktopIdleTest");
    DesktopLoopOptions loop;
    loop.quitAfter = 0.6;
    EXPECT_EQ(RunDesktopLoop(engine, platform, loop), 0);
    auto* counter = FindObjectOfType<FrameCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_GE(counter->firedAt, 0.3);
    EXPECT_GE(engine.time(), 0.6);
    // A loop that never waits runs hundreds of frames in 0.6 s without vsync; resting, it
    // steps a handful: the first, the one after, the delayed call's, the quit.
    EXPECT_LT(counter->frames, 30);
}

// Only the hand's kind of endless demonstration moving: the loop draws it at its lower rate,
// a frame at least loopingFrameSeconds of the window clock, so half a second of game time takes
// few frames however fast the machine (a slow one takes fewer).
TEST(DesktopLoop, AnEndlessDemonstrationAloneIsDrawnAtTheLowerRate) {
    DesktopPlatform platform;
    if (!OpenWindow(platform, 120, 160, false))
        GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    Scenes::Register("DesktopLoopingTest", [] {
        auto& cam = SceneObject::Create("Main Camera", nullptr);
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        auto& block = SceneObject::Create("Block", nullptr);
        block.AddComponent<Sprite>().texture = "test/loop_green";
        Tweens::Move(block, {1, 0, 0}, 0.25).SetLoops(-1);
        SceneObject::Create("Counter", nullptr).AddComponent<FrameCounter>();
    });
    Engine engine(platform);
    engine.LoadSceneNow("DesktopLoopingTest");
    DesktopLoopOptions loop;
    loop.quitAfter = 0.5;
    loop.loopingFrameSeconds = 0.1;
    EXPECT_EQ(RunDesktopLoop(engine, platform, loop), 0);
    auto* counter = FindObjectOfType<FrameCounter>();
    ASSERT_NE(counter, nullptr);
    // 0.5 s at 0.1 s a frame, the first frame and the quit's besides.
    EXPECT_LE(counter->frames, 8);
    EXPECT_GE(engine.time(), 0.5);
}

// A window minimised or hidden after it was shown is unseen; one opened hidden on purpose (tests,
// measurements) is not.
TEST(DesktopLoop, AWindowHiddenAfterItShowedIsUnseen) {
    DesktopPlatform shown;
    if (!OpenWindow(shown, 120, 160)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    EXPECT_FALSE(shown.Unseen());
    shown.SetShown(false);
    EXPECT_TRUE(shown.Unseen());
    shown.SetShown(true);
    EXPECT_FALSE(shown.Unseen());
    shown.Close();

    DesktopPlatform hidden;
    DesktopOptions o;
    o.width = 120;
    o.height = 160;
    o.visible = false;
    o.audio = false;
    ASSERT_TRUE(hidden.Open(o));
    EXPECT_FALSE(hidden.Unseen());
}

}  // namespace
}  // namespace engine
