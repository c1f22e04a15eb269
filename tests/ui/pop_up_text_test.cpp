// pop_up_text_test.cpp: one message component per scene, the stale reference after a reload,
// Show replacing what was shown, and the self-removing item's rise.
#include "game/ui/pop_up_text.hpp"

#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text_label.hpp"
#include "engine/services/accessibility.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::PopUpText;
using inkworm::PopUpTextItem;

// A scene of its own, holding nothing but the message, so that these tests can load and reload it
// without the play scene.
constexpr const char* kMessageScene = "FlowTest_Message";

// A message object as the play scene builds it.
PopUpText& MakeMessage(const std::string& name) {
    return inkworm::scene_parts::BuildPopUpText(name);
}

// Registers the message scene without loading it; each test that needs it calls LoadSceneNow,
// which runs the builder again and makes a fresh message.
class PopUpTextTest : public flow_test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Scenes::Register(kMessageScene, [] { MakeMessage("Message"); });
    }
};

TEST_F(PopUpTextTest, SecondMessageInASceneRemovesItself) {
    h_.engine.LoadSceneNow(kMessageScene);
    PopUpText* first = PopUpText::instance.get();
    ASSERT_NE(first, nullptr);
    MakeMessage("Another");
    // The surplus message is looked for only after a step, by which time it has removed itself;
    // the instance must still be the first one.
    h_.Step();
    EXPECT_EQ(PopUpText::instance.get(), first);
    EXPECT_EQ(engine::FindObject("Another"), nullptr);
    EXPECT_NE(engine::FindObject("Message"), nullptr);
}

TEST_F(PopUpTextTest, ReloadedSceneOwnsTheInstance) {
    h_.engine.LoadSceneNow(kMessageScene);
    // A copy of the reference, taken before the reload, that must turn false once the old scene's
    // message is gone, while the static instance already points to the new one.
    engine::Ref<PopUpText> old = PopUpText::instance;
    h_.engine.LoadSceneNow(kMessageScene);
    EXPECT_FALSE(old);
    ASSERT_TRUE(PopUpText::instance);
    EXPECT_EQ(&PopUpText::instance->gameObject(), engine::FindObject("Message"));
}

TEST_F(PopUpTextTest, ShowPlacesAndReplacesWithoutQueueing) {
    h_.engine.LoadSceneNow(kMessageScene);
    PopUpText& message = *PopUpText::instance;
    auto* animator = message.mAnimator;
    // Hidden until the first Show.
    EXPECT_FALSE(message.mText->gameObject().activeSelf());

    // The depth of 3 and the scale of 2 are there to be told apart afterwards: Show takes x and y
    // from its argument, keeps the depth and resets the scale to 1.
    message.gameObject().SetPosition({0, 0, 3});
    message.gameObject().SetLocalScale({2, 2, 2});
    message.Show("first", glm::vec2(4, 5));
    EXPECT_TRUE(message.mText->gameObject().activeSelf());
    EXPECT_EQ(message.mText->text, "first");
    EXPECT_EQ(message.gameObject().position(), glm::vec3(4, 5, 3));
    EXPECT_EQ(message.gameObject().localScale(), glm::vec3(1, 1, 1));
    // Ten frames leave the first message still on show, so the second call interrupts it.
    h_.Frames(10);

    message.Show("second", glm::vec2(-1, 2));
    EXPECT_EQ(message.mText->text, "second");
    EXPECT_EQ(message.gameObject().position(), glm::vec3(-1, 2, 3));
    EXPECT_EQ(animator->ShowCount(), 2);
    EXPECT_TRUE(animator->IsPlaying());

    // The animation presents the text, then hides it; nothing else is pending.
    h_.Seconds(3);
    // One showing lasts 1.8 s. Two in a row would take 3.6 s and still be playing now, about 3.2 s
    // after the first Show, so this also proves that nothing was queued.
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FALSE(message.mText->gameObject().activeSelf());
    EXPECT_EQ(message.mText->text, "second");
}

// Given an object instead of a point, Show makes the message that object's child and places it
// there.
TEST_F(PopUpTextTest, ShowUnderAnotherObjectStaysItsChild) {
    h_.engine.LoadSceneNow(kMessageScene);
    auto& anchor = engine::SceneObject::Create("Anchor");
    anchor.SetPosition({7, 8, 0});
    PopUpText& message = *PopUpText::instance;
    message.Show("here", anchor);
    EXPECT_EQ(message.gameObject().parent(), &anchor);
    EXPECT_NEAR(message.gameObject().position().x, 7, 1e-5);
    EXPECT_NEAR(message.gameObject().position().y, 8, 1e-5);
}

TEST_F(PopUpTextTest, ItemRisesAHundredUnitsAndIsGoneAfterOneAndAHalfSeconds) {
    h_.engine.LoadSceneNow(kMessageScene);
    auto& o = engine::SceneObject::Create("Item");
    o.SetLocalPosition({10, 20, 0});
    auto& label = o.AddComponent<engine::TextLabel>();
    auto& group = o.AddComponent<engine::OpacityGroup>();
    // Starts transparent, so that the alpha of 1 at half a second can only come from the item's
    // own fade.
    group.alpha = 0;
    auto& item = o.AddComponent<PopUpTextItem>();
    item.mText = &label;
    item.canvasGroup = &group;
    item.Show("Great", 40);
    EXPECT_EQ(label.text, "Great");
    EXPECT_EQ(label.fontSize, 40.0f);

    h_.Seconds(0.5);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);  // faded in, holding
    h_.Seconds(0.95);
    ASSERT_NE(engine::FindObject("Item"), nullptr);
    // At 1.45 s the item has climbed from 20 to beyond 110, close to its end at 120, and still
    // exists.
    EXPECT_GT(o.localPosition().y, 110);
    // The frame that completes the sequence leaves it at its end; the object goes with it.
    h_.Seconds(0.1);
    // The object is looked up by name because o, label and group no longer refer to anything
    // living.
    EXPECT_EQ(engine::FindObject("Item"), nullptr);
}

// Records where and when its object went.
struct GoneRecorder : engine::Component {
    // Both pointers lead to locals of the test, as the component itself is gone when the results
    // are read. They must be set before the object is destroyed: OnDestroy writes through them
    // unchecked.
    glm::vec3* outPosition = nullptr;
    double* outTime = nullptr;
    void OnDestroy() override {
        *outPosition = gameObject().localPosition();
        *outTime = engine::Time::timeAsDouble();
    }
};

TEST_F(PopUpTextTest, ItemEndsExactlyAtItsTargetWhenItGoes) {
    auto& o = engine::SceneObject::Create("Item");
    o.SetLocalPosition({10, 20, 0});
    // Neither a label nor an opacity group is attached, so Show must also work without them.
    auto& item = o.AddComponent<PopUpTextItem>();
    glm::vec3 end{};
    double goneAt = -1;
    auto& recorder = o.AddComponent<GoneRecorder>();
    recorder.outPosition = &end;
    recorder.outTime = &goneAt;
    const double shownAt = h_.engine.time();
    item.Show("x");
    h_.Seconds(2);
    EXPECT_NEAR(end.x, 10, 1e-4);
    // The start height of 20 plus the rise of 100.
    EXPECT_NEAR(end.y, 120, 1e-3);
    // The end falls on a frame, so it may miss 1.5 s by up to one frame.
    EXPECT_NEAR(goneAt - shownAt, 1.5, 1.0 / 60 + 1e-9);
}

// With less motion asked for, the message neither pops nor rises and the item does not drift:
// both still fade and go on the same clock.
TEST_F(PopUpTextTest, LessMotionStillFadesOnTheSameClockWithoutMoving) {
    engine::Accessibility::SetReducedMotion(true);
    h_.engine.LoadSceneNow(kMessageScene);
    PopUpText& message = *PopUpText::instance;
    // The object that the animator moves and scales, which is where a pop or a rise would show.
    engine::SceneObject* shown = message.mAnimator->mTarget;
    message.Show("still", glm::vec2(0, 0));
    // Read right after Show and compared at 0.9 s, halfway through the showing.
    const glm::vec3 scale = shown->localScale();
    h_.Seconds(0.9);
    EXPECT_EQ(shown->localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(shown->localScale(), scale) << "no pop";
    EXPECT_TRUE(message.mAnimator->IsPlaying());
    h_.Seconds(1.0);
    EXPECT_FALSE(message.mAnimator->IsPlaying()) << "done after its 1.8 seconds";

    auto& o = engine::SceneObject::Create("Item");
    o.SetLocalPosition({10, 20, 0});
    auto& group = o.AddComponent<engine::OpacityGroup>();
    auto& item = o.AddComponent<PopUpTextItem>();
    item.canvasGroup = &group;
    item.Show("x");
    // At 1.4 s the item is fading but still there; 0.2 s more passes its end at 1.5 s.
    h_.Seconds(1.4);
    EXPECT_EQ(o.localPosition(), glm::vec3(10, 20, 0));
    EXPECT_LT(group.alpha, 1) << "fading out";
    h_.Seconds(0.2);
    EXPECT_EQ(engine::FindObject("Item"), nullptr);
    engine::Accessibility::SetReducedMotion(false);
}

}  // namespace
