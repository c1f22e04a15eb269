// input_test.cpp: scripted input as game code sees it, the camera mapping, ray casts
// and the draw list built from the scene.
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/tile_map.hpp"

namespace engine {
namespace {

// Plays scripted events or builds small scenes in a headless engine and checks what game code
// would read. Events given to the platform take effect at the next Step, which turns them into the
// state of one frame, so each input check belongs to the step just before it. The camera and ray
// cast tests ask straight after building their scene, without a step, while the draw list is read
// only after one.
TEST(Input, PressMoveReleaseAcrossFrames) {
    HeadlessEngine h;
    h.platform.Press({100, 200});
    h.Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    h.Step();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    h.platform.MoveTo({130, 190});
    h.Step();
    // The axes give the pointer's movement since the last frame in pixels: 130 - 100 = 30 and 190
    // - 200 = -10.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 30);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), -10);
    h.platform.Release();
    h.Step();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(130, 190));
}

TEST(Input, APressAndReleaseInOneFrameAreSeenInTwo) {
    HeadlessEngine h;
    h.platform.Press({5, 5});
    h.platform.Release();
    h.Step();
    EXPECT_TRUE(Input::PointerDown());
    // The release is held back for a frame although both events were queued before the step, so
    // code that polls once a frame sees the press and the release separately.
    EXPECT_FALSE(Input::PointerUp());
    h.Step();
    EXPECT_TRUE(Input::PointerUp());
}

TEST(Input, TouchPhasesAndKeys) {
    HeadlessEngine h;
    // The 3 identifies the finger from event to event; GetTouch below takes an index into the
    // current touches, here 0.
    h.platform.TouchBegin(3, {10, 10});
    h.platform.KeyPress(Key::Back);
    h.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::PointerDown());  // the first touch is the pointer
    // The Back key was pressed, and game code reads it as Escape.
    EXPECT_TRUE(Input::KeyDown(Key::Escape));
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::KeyDown(Key::Escape));
    EXPECT_TRUE(Input::KeyHeld(Key::Escape));
    h.platform.TouchMove(3, {20, 10});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    h.platform.TouchEnd(3, {20, 10});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::PointerUp());
    // An ended touch stays in the list for its one Ended frame and is gone after the next step.
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Camera, ScreenAndWorldMapBothWays) {
    HeadlessEngine h({500, 1000});
    auto& camObj = SceneObject::Create("Cam");
    camObj.SetTag("MainCamera");
    camObj.SetPosition({3, 4, -10});
    auto& cam = camObj.AddComponent<Camera>();
    // Half the view height is 5 units, so 1000 pixels show 10 units, or 100 pixels a unit, and 500
    // pixels of width show 5. The corner at pixel (0, 0) is thus 2.5 left of and 5 below the
    // camera, and the world point (5, 6), 2 right and 2 up, lands at (250 + 200, 500 + 200).
    cam.orthographicSize = 5;
    EXPECT_EQ(Camera::main(), &cam);
    glm::vec3 w = cam.ScreenToWorldPoint({250, 500, 0});
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    w = cam.ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(w.x, 3 - 2.5, 1e-5);
    EXPECT_NEAR(w.y, 4 - 5, 1e-5);
    glm::vec3 s = cam.WorldToScreenPoint({5, 6, 0});
    EXPECT_NEAR(s.x, 450, 1e-3);
    EXPECT_NEAR(s.y, 700, 1e-3);
}

TEST(Physics, RayCastHonoursLayersAndZeroDirection) {
    HeadlessEngine h;
    auto& a = SceneObject::Create("A");
    a.SetPosition({2, 0, 0});
    a.SetLayer(8);
    a.AddComponent<BoxCollider2D>();
    auto& b = SceneObject::Create("B");
    b.SetPosition({5, 0, 0});
    b.SetLayer(9);
    b.AddComponent<BoxCollider2D>();
    // A zero direction asks which box contains the point. A reaches from x = 1.5 to 2.5, so 2.3 is
    // inside it; the same near face gives the distance of 1.5 below and puts it out of reach of a
    // ray 1.0 long.
    EXPECT_EQ(Physics2D::Raycast({2.3f, 0.2f}, {0, 0}, 10, 1 << 8).object, &a);
    EXPECT_FALSE(Physics2D::Raycast({2.3f, 0.2f}, {0, 0}, 10, 1 << 9));
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {0, 0}, 10));
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    EXPECT_EQ(hit.object, &a);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, 1 << 9).object, &b);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    // An inactive object no longer stops the ray, so the box behind it is hit.
    a.SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).object, &b);
}

TEST(DrawList, WorldItemsSortedWithPlacementAndOpacity) {
    HeadlessEngine h;
    auto& parent = SceneObject::Create("Parent");
    parent.SetPosition({1, 1, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.AddComponent<OpacityGroup>().alpha = 0.5f;
    auto& top = SceneObject::Create("Top", &parent);
    auto& s1 = top.AddComponent<Sprite>();
    s1.sortingOrder = 5;
    s1.texture = "top";
    auto& under = SceneObject::Create("Under", &parent);
    // The parent's scale and position apply to the local place: (1, 0) times 2 plus (1, 1) is (3,
    // 1). The size doubles too, and the parent's group halves the opacity.
    under.SetLocalPosition({1, 0, 0});
    under.AddComponent<Sprite>().texture = "under";
    auto& tiles = SceneObject::Create("Tiles").AddComponent<TileMap>();
    tiles.SetTile({3, 4}, "tile");
    tiles.SetTile({0, 0}, "tile");
    tiles.ClearTile({0, 0});
    auto& line = SceneObject::Create("Line").AddComponent<Polyline>();
    line.SetPositionCount(2);
    line.SetPosition(1, {4, 0, 0});
    auto& hidden = SceneObject::Create("Hidden");
    hidden.AddComponent<Sprite>();
    hidden.SetActive(false);
    h.Step();
    const DrawList& list = h.drawList();
    // Two sprites, one tile and the line: the cleared tile and the inactive sprite add nothing.
    // Top was made first but comes last for its order of 5; the others share an order and keep
    // their scene order.
    ASSERT_EQ(list.world.size(), 4u);
    EXPECT_EQ(list.world[0].texture, "under");
    EXPECT_EQ(list.world[0].position, glm::vec2(3, 1));
    EXPECT_EQ(list.world[0].size, glm::vec2(2, 2));
    EXPECT_FLOAT_EQ(list.world[0].color.a, 0.5f);
    EXPECT_EQ(list.world[1].texture, "tile");
    EXPECT_EQ(list.world[1].position, glm::vec2(3, 4));
    EXPECT_EQ(list.world[2].kind, DrawItem::Kind::Polyline);
    EXPECT_EQ(list.world[3].texture, "top");
}

}  // namespace
}  // namespace engine
