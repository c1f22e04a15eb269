// action_controller_test.cpp: the hub's raise, add/remove and clear rules.
#include "game/events/action_controller.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {
namespace {

// Each test raises events on a static hub and checks who was called, using listeners that only
// count their calls. Because the events are static, subscriptions made in one test would still be
// there in the next, so the fixture empties the hub before and after every test. Most listeners
// live on the test's stack and are registered by address, which makes that emptying necessary and
// not just tidy. A listener can also add or remove others while it is being called, which is how
// edits during a raise are tested.
struct Listener {
    int moves = 0, hints = 0, lastLevel = 0;
    bool lastWin = false;
    Listener* removeOnRaise = nullptr;
    Listener* addOnRaise = nullptr;
    void OnMove() {
        ++moves;
        if (removeOnRaise)
            ActionController::MoveWasStopped.Remove(removeOnRaise, &Listener::OnMove);
        if (addOnRaise) ActionController::MoveWasStopped.Add(addOnRaise, &Listener::OnMove);
        // Forgetting both pointers makes the edits happen once; otherwise the second raise in the
        // test would add the late listener again.
        removeOnRaise = addOnRaise = nullptr;
    }
    void OnHint() { ++hints; }
    void OnEnded(int level, bool win) { lastLevel = level, lastWin = win; }
};

class HubTest : public ::testing::Test {
  protected:
    // Clear leaves the hint events alone, so HintStarted is reset separately. HintEnded is not
    // reset here; the test that subscribes to it does that itself.
    void SetUp() override {
        ActionController::Clear();
        ActionController::HintStarted.Reset();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(HubTest, RaisingWithoutSubscribersDoesNothing) {
    EXPECT_EQ(ActionController::MoveWasStopped.Count(), 1);  // the no-op handler
    ActionController::MoveWasStopped.Raise();
    ActionController::Action_ButtonClick.Raise("Menu");
    ActionController::changeGrid.Raise({1, 2});
    // An event with no subscribers counts 1, not 0, so every Count expected in these tests is the
    // number of subscriptions plus one.
    EXPECT_EQ(ActionController::MoveWasStopped.Count(), 1);
}

TEST_F(HubTest, ArgumentsReachHandlers) {
    Listener l;
    ActionController::LevelEnded.Add(&l, &Listener::OnEnded);
    ActionController::LevelEnded.Raise(7, true);
    EXPECT_EQ(l.lastLevel, 7);
    EXPECT_TRUE(l.lastWin);
}

TEST_F(HubTest, ClearDropsSubscribersButKeepsTheHintLists) {
    Listener l;
    ActionController::MoveWasStopped.Add(&l, &Listener::OnMove);
    ActionController::HintStarted.Add(&l, &Listener::OnHint);
    ActionController::HintEnded.Add(&l, &Listener::OnHint);
    ActionController::Clear();
    ActionController::MoveWasStopped.Raise();
    ActionController::HintStarted.Raise();
    ActionController::HintEnded.Raise();
    EXPECT_EQ(l.moves, 0);
    // One call came from HintStarted and one from HintEnded, while moves stayed 0 because Clear
    // had dropped that subscription.
    EXPECT_EQ(l.hints, 2);
    // The listener is about to leave scope and the fixture does not empty this event, so its entry
    // has to be dropped here.
    ActionController::HintEnded.Reset();
}

TEST_F(HubTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener first, second, late;
    first.removeOnRaise = &second;
    first.addOnRaise = &late;
    ActionController::MoveWasStopped.Add(&first, &Listener::OnMove);
    ActionController::MoveWasStopped.Add(&second, &Listener::OnMove);
    // The first listener's handler runs first and edits the list, yet this raise still reaches
    // exactly first and second. The next one reaches first and late, giving final counts of 2, 1
    // and 1.
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(second.moves, 1);  // removed by an earlier handler, still ran this time
    EXPECT_EQ(late.moves, 0);    // added during the raise, runs next time
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(first.moves, 2);
    EXPECT_EQ(second.moves, 1);
    EXPECT_EQ(late.moves, 1);
}

TEST_F(HubTest, RemoveTakesTheLastMatchingEntryOnly) {
    Listener a, b;
    auto& ev = ActionController::MoveWasStopped;
    ev.Remove(&a, &Listener::OnMove);  // never added: unchanged
    EXPECT_EQ(ev.Count(), 1);
    ev.Add(&a, &Listener::OnMove);
    ev.Add(&a, &Listener::OnMove);
    ev.Add(&b, &Listener::OnMove);
    ev.Raise();
    EXPECT_EQ(a.moves, 2);
    ev.Remove(&a, &Listener::OnMove);
    ev.Remove(&a, &Listener::OnHint);  // same owner, other operation: not a match
    // Two entries for a, one for b and the no-op make 4; the first Remove takes one of a's and the
    // second matches nothing, leaving 3. The next raise therefore brings a from 2 to 3 and b from
    // 1 to 2.
    EXPECT_EQ(ev.Count(), 3);
    ev.Raise();
    EXPECT_EQ(a.moves, 3);
    EXPECT_EQ(b.moves, 2);
}

// A plain function has no object to count in, so its total lives at namespace scope.
int g_free = 0;
void FreeHandler(int level) {
    g_free += level;
}

TEST_F(HubTest, FreeFunctionsAndKeyedLambdas) {
    ActionController::RestartLevel.Add(&FreeHandler);
    int seen = 0;
    // Two lambdas cannot be compared for equality, so this one is registered under an owner and a
    // text key, and Remove has to be given the same pair.
    ActionController::RestartLevel.Add(this, "count", [&](int n) { seen += n; });
    ActionController::RestartLevel.Raise(3);
    ActionController::RestartLevel.Remove(&FreeHandler);
    ActionController::RestartLevel.Remove(this, "count");
    ActionController::RestartLevel.Raise(3);
    // Both totals would be 6 if either handler had survived its Remove, since the second raise
    // also passes 3.
    EXPECT_EQ(g_free, 3);
    EXPECT_EQ(seen, 3);
}

// The counter is static so that it can still be read after the component has been destroyed. It
// also outlives a test, so the test sets it to zero first.
struct Mover : engine::Component {
    static inline int moves = 0;
    void OnMove() { ++moves; }
};

// A component that never unsubscribed, destroyed with its object: a raise skips it rather than
// calling into freed memory (loads that bypass the scene controller leave such handlers).
TEST_F(HubTest, DestroyedComponentsHandlersAreSkipped) {
    engine::HeadlessEngine h({100, 100});
    Mover::moves = 0;
    auto& object = engine::SceneObject::Create("Mover");
    auto& mover = object.AddComponent<Mover>();
    ActionController::MoveWasStopped.Add(&mover, &Mover::OnMove);
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(Mover::moves, 1);
    engine::Destroy(object);
    // A frame runs between Destroy and the second raise, so the raise happens after the engine has
    // had its chance to dispose of the object.
    h.Step();
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(Mover::moves, 1);
}

}  // namespace
}  // namespace inkworm

namespace inkworm {
namespace {

TEST_F(HubTest, ASubscriptionLetsGoWhenItGoesAndAMovedOneStays) {
    Listener l;
    {
        Subscription kept;
        {
            Subscription s = ActionController::MoveWasStopped.Subscribe(&l, &Listener::OnMove);
            ActionController::MoveWasStopped.Raise();
            // Moving hands the entry to kept and leaves s with nothing to release, so the end of
            // the inner block does not unsubscribe the listener.
            kept = std::move(s);
        }
        ActionController::MoveWasStopped.Raise();  // the moved-from handle let go of nothing
        EXPECT_EQ(l.moves, 2);
    }
    // The handle kept went out of scope at the brace above, which removed the entry: the count
    // stays at 2 and only the no-op is left.
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(l.moves, 2);
    EXPECT_EQ(ActionController::MoveWasStopped.Count(), 1);
}

TEST_F(HubTest, AHandleOutlivingAClearRemovesNothingOfTheNextScene) {
    Listener old, next;
    auto s = ActionController::MoveWasStopped.Subscribe(&old, &Listener::OnMove);
    ActionController::Clear();
    auto t = ActionController::MoveWasStopped.Subscribe(&next, &Listener::OnMove);
    // The entry behind s went with Clear, and t's entry may now stand where it stood. Resetting s
    // must not take t's entry out, which is why next is still called once.
    s.Reset();
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(old.moves, 0);
    EXPECT_EQ(next.moves, 1);
}

}  // namespace
}  // namespace inkworm
