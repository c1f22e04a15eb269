// draw_list_builder_test.cpp: the frame's items come out ordered by sortingOrder, in scene
// order within one order, however the orders are interleaved in the scene.
#include "engine/render/draw_list_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {
namespace {

// Sprites named by their place in the scene, drawn at the given orders; the draw list's
// texture names in the order the frame draws them.
std::vector<std::string> DrawnOrder(const std::vector<int>& orders) {
    HeadlessEngine h;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        auto& sprite = SceneObject::Create("S").AddComponent<Sprite>();
        sprite.texture = std::to_string(i);
        sprite.sortingOrder = orders[i];
    }
    h.Step();
    std::vector<std::string> drawn;
    for (const DrawItem& item : h.engine.drawList().world) drawn.push_back(item.texture);
    return drawn;
}

// What a stable sort by order gives, written out by hand for each case.
TEST(DrawListBuilder, OrdersBySortingOrderKeepingSceneOrderWithinAnOrder) {
    struct Case {
        std::vector<int> orders;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {{0, 0, 0}, {"0", "1", "2"}},
        {{2, 1, 0}, {"2", "1", "0"}},
        {{5, 0, 5, 0, 5}, {"1", "3", "0", "2", "4"}},
        {{0, 5, 2, 7, 0, 5, 2, 7}, {"0", "4", "2", "6", "1", "5", "3", "7"}},
        {{-3, 30000, -3, 1000, 30000}, {"0", "2", "3", "1", "4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DrawnOrder(c.orders), c.drawn);
}

// Past the handful of orders a scene uses, the list is still ordered and stable.
TEST(DrawListBuilder, ManyDistinctOrdersStayStable) {
    std::vector<int> orders;
    for (int i = 0; i < 300; ++i) orders.push_back((i * 37) % 100);
    const std::vector<std::string> drawn = DrawnOrder(orders);
    ASSERT_EQ(drawn.size(), orders.size());
    for (std::size_t k = 1; k < drawn.size(); ++k) {
        const int a = std::stoi(drawn[k - 1]), b = std::stoi(drawn[k]);
        ASSERT_TRUE(orders[a] < orders[b] || (orders[a] == orders[b] && a < b))
            << "items " << a << " and " << b << " drawn out of order";
    }
}

struct Plain : Component {};

// Renderers and opacity groups are found wherever they sit among an object's components, past
// the first 32 too, and when components come and go.
TEST(DrawListBuilder, RenderersAndGroupsCountWhereverTheySit) {
    HeadlessEngine h;
    auto& o = SceneObject::Create("O");
    for (int i = 0; i < 3; ++i) o.AddComponent<Plain>();
    o.AddComponent<Sprite>().texture = "a";
    auto& group = o.AddComponent<OpacityGroup>();
    group.alpha = 0.5f;
    h.Step();
    ASSERT_EQ(h.engine.drawList().world.size(), 1u);
    EXPECT_FLOAT_EQ(h.engine.drawList().world[0].color.a, 0.5f);

    Destroy(group);  // the sprite stays where it was, the group's place empties
    h.Step();
    ASSERT_EQ(h.engine.drawList().world.size(), 1u);
    EXPECT_FLOAT_EQ(h.engine.drawList().world[0].color.a, 1.0f);

    for (int i = 0; i < 40; ++i) o.AddComponent<Plain>();
    o.AddComponent<Sprite>().texture = "b";
    o.AddComponent<OpacityGroup>().alpha = 0.25f;
    h.Step();
    const auto& world = h.engine.drawList().world;
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0].texture, "a");
    EXPECT_EQ(world[1].texture, "b");
    EXPECT_FLOAT_EQ(world[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(world[1].color.a, 0.25f);
}

// The draw list's textures with their x positions, after one more step.
std::vector<std::string> Drawn(HeadlessEngine& h) {
    h.Step();
    std::vector<std::string> out;
    for (const DrawItem& item : h.engine.drawList().world)
        out.push_back(item.texture + "@" + std::to_string(static_cast<int>(item.position.x)));
    return out;
}
using Strings = std::vector<std::string>;

// An object's renderers are found again when one of two goes, and none when both have gone.
TEST(DrawListBuilder, RenderersGoingLeaveTheOthersDrawn) {
    HeadlessEngine h;
    auto& o = SceneObject::Create("O");
    auto& first = o.AddComponent<Sprite>();
    first.texture = "a";
    auto& second = o.AddComponent<Sprite>();
    second.texture = "b";
    EXPECT_EQ(Drawn(h), (Strings{"a@0", "b@0"}));
    Destroy(first);
    EXPECT_EQ(Drawn(h), (Strings{"b@0"}));
    o.AddComponent<Sprite>().texture = "c";
    Destroy(second);
    EXPECT_EQ(Drawn(h), (Strings{"c@0"}));
}

// Objects made, destroyed, and moved under or out from others between frames: each sprite is
// drawn once, where its parents put it, and only while they are shown.
TEST(DrawListBuilder, EachSpriteIsDrawnOnceAsTheHierarchyChanges) {
    HeadlessEngine h;
    auto make = [](const char* name, float x) -> SceneObject& {
        auto& o = SceneObject::Create(name);
        o.SetPosition({x, 0, 0});
        o.AddComponent<Sprite>().texture = name;
        return o;
    };
    SceneObject& a = make("a", 1);
    SceneObject& b = make("b", 2);
    EXPECT_EQ(Drawn(h), (Strings{"a@1", "b@2"}));
    b.SetParent(&a, false);  // b's local (2, 0) now counts from a
    EXPECT_EQ(Drawn(h), (Strings{"a@1", "b@3"}));
    make("c", 5);
    EXPECT_EQ(Drawn(h), (Strings{"a@1", "b@3", "c@5"}));
    b.SetParent(nullptr);  // where it stands in the world
    a.SetActive(false);
    EXPECT_EQ(Drawn(h), (Strings{"b@3", "c@5"}));
    a.SetActive(true);
    EXPECT_EQ(Drawn(h), (Strings{"a@1", "b@3", "c@5"}));
    Destroy(a);
    EXPECT_EQ(Drawn(h), (Strings{"b@3", "c@5"}));
}

}  // namespace
}  // namespace engine
