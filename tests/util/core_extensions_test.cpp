// core_extensions_test.cpp: list picks and slices, digit parsing, one-axis moves, the delayed
// call and the self-making singleton.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "game/util/char_extensions.hpp"
#include "game/util/component_extensions.hpp"
#include "game/util/delegate_extensions.hpp"
#include "game/util/list_extensions.hpp"
#include "game/util/scene_object_extensions.hpp"
#include "game/util/singleton_scene_object.hpp"
#include "game/util/sprite_extensions.hpp"

namespace inkworm {
namespace {

// Calls the small game helpers directly with ordinary, empty and null input and checks what comes
// back. The list, character and delegate tests need no engine. The tests that create scene objects
// build a HeadlessEngine first and advance it by hand, because delayed calls and destruction are
// checked only after frames have run.
TEST(ListExtensions, RandomPickOnTinyAndMissingLists) {
    std::vector<std::string> one{"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ListExtensions::GetRandomOrDefault(one), "only");
    std::vector<std::string> none;
    EXPECT_EQ(ListExtensions::GetRandomOrDefault(none), "");
    EXPECT_EQ(ListExtensions::GetRandomOrDefault<std::shared_ptr<int>>(nullptr), nullptr);
    // The 5 lies beyond the end of both lists; it must still lead to the only element, or to the
    // default when there is none.
    EXPECT_EQ(ListExtensions::GetPseudorandomOrDefault(none, 5), "");
    EXPECT_EQ(ListExtensions::GetPseudorandomOrDefault(one, 5), "only");
}

TEST(ListExtensions, TakeLastTable) {
    std::vector<int> five{1, 2, 3, 4, 5};
    struct Case {
        int n;
        std::vector<int> expected;
    };
    // Counts inside, at and beyond the limits: 2 of 5 gives {4, 5}, zero and a negative count give
    // an empty list, and 9 gives the whole list rather than reading past its start.
    for (const Case& c : {Case{2, {4, 5}}, Case{0, {}}, Case{-3, {}}, Case{9, {1, 2, 3, 4, 5}}}) {
        auto got = ListExtensions::TakeLast(&five, c.n);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected) << "n = " << c.n;
    }
    // A null list gives no value at all, which callers can tell from the empty list that a count
    // of 0 gives.
    EXPECT_FALSE(ListExtensions::TakeLast<int>(nullptr, 2).has_value());
}

struct Shape {
    virtual ~Shape() = default;
    virtual std::shared_ptr<Shape> Clone() const { return std::make_shared<Shape>(*this); }
    int id = 0;
};
// Its Clone returns a plain Shape, so the copy cannot be cast back to the element type of a list
// of Liar. That is what makes ListExtensions::Clone throw std::bad_cast below.
struct Liar : Shape {
    std::shared_ptr<Shape> Clone() const override { return std::make_shared<Shape>(); }
};

TEST(ListExtensions, CloneCopiesEachElementAndRejectsWrongTypes) {
    std::vector<std::shared_ptr<Shape>> list{std::make_shared<Shape>(), nullptr};
    list[0]->id = 7;
    auto copy = ListExtensions::Clone(&list);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->size(), 2u);
    // A different pointer with the same id shows that the object itself was copied. The null entry
    // keeps its place, so indexes still match.
    EXPECT_NE((*copy)[0], list[0]);
    EXPECT_EQ((*copy)[0]->id, 7);
    EXPECT_EQ((*copy)[1], nullptr);
    std::vector<std::shared_ptr<Liar>> liars{std::make_shared<Liar>()};
    EXPECT_THROW(ListExtensions::Clone(&liars), std::bad_cast);
    EXPECT_FALSE(ListExtensions::Clone<Shape>(nullptr));
}

TEST(ListExtensions, DeepCopyIsIndependent) {
    std::vector<std::vector<int>> grid{{1, 2}, {3}};
    auto copy = ListExtensions::DeepCopy(grid);
    // The original is changed after the copy; if the inner vectors were shared, the copy's first 1
    // would become 99.
    grid[0][0] = 99;
    EXPECT_EQ(copy, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    std::shared_ptr<std::string> empty;
    EXPECT_EQ(ListExtensions::DeepCopy(empty), nullptr);
}

TEST(CharExtensions, DigitsOnly) {
    std::int32_t result = 0;
    // The result is written even when the parse fails: 'A' is 65 and '0' is 48, so 17 is left
    // behind. Callers must test the return value, not the number.
    EXPECT_FALSE(CharExtensions::TryParseInt32(u'A', result));
    EXPECT_EQ(result, 17);
    EXPECT_TRUE(CharExtensions::TryParseInt32(u'7', result));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(CharExtensions::ParseInt32(u'0'), 0);
    try {
        // '/' comes directly before '0', so plain subtraction would give -1; the throwing form has
        // to reject it.
        CharExtensions::ParseInt32(u'/');
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("value"), std::string::npos);
    }
}

TEST(DelegateExtensions, SafeInvokeSkipsEmptyDelegates) {
    int sum = 0;
    std::function<void(int, int)> add = [&](int a, int b) { sum += a + b; };
    DelegateExtensions::SafeInvoke(add, 2, 3);
    // Calling an empty std::function directly throws std::bad_function_call. Here it is skipped,
    // and the sum stays at the 5 from the first call.
    DelegateExtensions::SafeInvoke(std::function<void(int, int)>(), 2, 3);
    EXPECT_EQ(sum, 5);
}

TEST(SceneObjectExtensions, OneAxisMovesAndClearChilds) {
    engine::HeadlessEngine h;
    auto& parent = engine::SceneObject::Create("Parent");
    // The parent's offset and scale make local and world coordinates differ: a local y of 2 would
    // land at -2 + 3 * 2 = 4 in the world, not at 2.
    parent.SetPosition({4, -2, 1});
    parent.SetLocalScale({3, 3, 1});
    auto& o = engine::SceneObject::Create("O", &parent);
    o.SetPosition({1, 5, 3});
    SceneObjectExtensions::SetY(o, 2);
    EXPECT_NEAR(o.position().x, 1, 1e-5);
    EXPECT_NEAR(o.position().y, 2, 1e-5);
    EXPECT_NEAR(o.position().z, 3, 1e-5);
    auto& sprite = o.AddComponent<engine::Sprite>();
    sprite.color = {1, 0, 0, 1};
    SpriteExtensions::SetAlpha(sprite, 0);
    EXPECT_EQ(sprite.color, glm::vec4(1, 0, 0, 0));
    engine::SceneObject::Create("Second", &parent);
    EXPECT_EQ(&SceneObjectExtensions::ClearChilds(parent), &parent);
    // The children are counted only after a frame, so the test does not promise that they are gone
    // as soon as ClearChilds returns.
    h.Step();
    EXPECT_EQ(parent.childCount(), 0);
}

struct Owner : engine::Component {};

TEST(ComponentExtensions, DelayedCallsByFrameAndByTime) {
    engine::HeadlessEngine h;
    auto& owner = engine::SceneObject::Create("O").AddComponent<Owner>();
    std::vector<std::string> ran;
    // Without a delay the call waits for the next frame; it does not run inside Invoke, which is
    // why ran is still empty before the first Step.
    ComponentExtensions::Invoke(owner, [&] { ran.push_back("frame"); });
    ComponentExtensions::Invoke(
        owner, std::function<void(int)>([&](int n) { ran.push_back(std::to_string(n)); }), 0.5f,
        42);
    double t0 = engine::Time::timeAsDouble();
    double at = -1;
    ComponentExtensions::Invoke(
        owner, [&] { at = engine::Time::timeAsDouble(); }, 2.5f);
    EXPECT_TRUE(ran.empty());
    h.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"frame"});
    h.Seconds(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"frame", "42"}));
    // The call must run on the first frame at or after its due time: never early, and less than
    // one 60 Hz frame late.
    EXPECT_GE(at, t0 + 2.5 - 1e-6);
    EXPECT_LT(at, t0 + 2.5 + 1.0 / 60);

    int late = 0;
    ComponentExtensions::Invoke(
        owner, [&] { ++late; }, 2.5f);
    h.Seconds(1);
    // The owner goes after 1 of the 2.5 seconds. The 3 seconds that follow pass the due time, so a
    // count of 0 shows that destroying the owner cancels its pending call.
    engine::Destroy(owner.gameObject());
    h.Seconds(3);
    EXPECT_EQ(late, 0);
}

}  // namespace

// Outside the unnamed namespace so its name reads as a game type's would.
struct Store : SingletonSceneObject<Store> {};

namespace {

TEST(SingletonSceneObject, OneInstanceAcrossReloadsAndANewOneAfterDestroy) {
    engine::HeadlessEngine h;
    engine::Scenes::Register("SingletonTestScene", [] {});
    Store& a = Store::Instance();
    EXPECT_EQ(a.gameObject().name(), "Singleton_Store");
    EXPECT_FALSE(a.isDataInited);
    engine::Scenes::Load("SingletonTestScene");
    h.Step();
    // The same address after loading another scene shows that the instance survived the change.
    EXPECT_EQ(&Store::Instance(), &a);
    engine::Destroy(a.gameObject());
    h.Step();
    // The new address is not compared with the old one, because a new object may be given the same
    // storage; being alive and having the right name is the proof.
    Store& b = Store::Instance();
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(b.gameObject().name(), "Singleton_Store");
}

}  // namespace
}  // namespace inkworm
