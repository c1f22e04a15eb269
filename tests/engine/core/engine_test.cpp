// engine_test.cpp: the order of component hooks, destruction inside a frame, scene loads
// with survivors, failures that must not stop the frame, and idle frames: which frames draw
// something new, and when the engine may wait for input or a timed wake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {
namespace {

// Drives a headless engine one frame at a time and checks what it did through recorded hook names,
// object lookups and per-frame reports. The lifecycle tests share this global log: components
// append to it as the engine calls them, and the tests compare the whole list or count entries in
// it. The idle tests build a one-sprite scene instead, step it, and read after each step whether
// the picture was drawn and whether the engine may rest. Game time moves only through these steps,
// so the expected times can be worked out from the 1/60 s default step.
std::vector<std::string> g_calls;

// The prefix is read when a hook runs, not when the component is made. A name assigned after
// AddComponent therefore misses an Awake that ran inside the call, and that entry keeps the
// default "r".
struct Recorder : Component {
    std::string tagName = "r";
    void Awake() override { g_calls.push_back(tagName + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tagName + ".OnEnable"); }
    void Start() override { g_calls.push_back(tagName + ".Start"); }
    void Update() override { g_calls.push_back(tagName + ".Update"); }
    void OnDisable() override { g_calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tagName + ".OnDestroy"); }
    void OnApplicationQuit() override { g_calls.push_back(tagName + ".Quit"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The log outlives the engine of a single test, so entries left by an earlier test would break
    // the exact list comparisons.
    void SetUp() override { g_calls.clear(); }
    HeadlessEngine h_;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossAFramesLife) {
    auto& o = SceneObject::Create("A");
    o.AddComponent<Recorder>();
    // Both hooks run inside AddComponent, before any step; Start waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    h_.Step();
    h_.Step();
    o.SetActive(false);
    h_.Step();  // inactive: no Update
    o.SetActive(true);
    Destroy(o);                // a destroyed component is not updated again
    EXPECT_TRUE(o.IsAlive());  // still there until the end of the frame
    h_.Step();
    // The first step gives Start and Update, the second only Update. Switching off and on adds
    // OnDisable and OnEnable but no second Start, and destroying an active object disables it
    // before OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.Update", "r.OnDisable", "r.OnEnable",
                                                 "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(FindObject("A"), nullptr);
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    // The name is assigned after AddComponent returns, so "t.Awake" in the log proves that Awake
    // was held back until the whole builder had run.
    Templates::Register("Rec", [](SceneObject& o) { o.AddComponent<Recorder>().tagName = "t"; });
    SceneObject* o = Templates::Instantiate("Rec", {1, 2, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(o->position(), glm::vec3(1, 2, 0));
}

struct Spawner : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        // Adds and destroys while the engine walks the components.
        auto& child = SceneObject::Create("Spawned");
        child.AddComponent<Recorder>().tagName = "s" + std::to_string(updates);
        // The lookup finds nothing once the victim is gone, so the second frame's Update needs
        // this check.
        if (SceneObject* victim = FindObject("Victim")) Destroy(victim);
    }
};

TEST_F(LifecycleTest, AddingAndDestroyingDuringAFrameIsSafe) {
    auto& victim = SceneObject::Create("Victim");
    victim.AddComponent<Recorder>().tagName = "v";
    auto& child = SceneObject::Create("VictimChild", &victim);
    child.AddComponent<Recorder>().tagName = "vc";
    SceneObject::Create("Spawner").AddComponent<Spawner>();
    // Drops the hooks logged while the scene was built, leaving only what the frame itself causes.
    g_calls.clear();
    h_.Step();
    // The victim still updated this frame (destroy is deferred); the new component waits.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "v.Update"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s1.Start"), 0);
    // Only the parent was handed to Destroy; its child goes with it at the end of the same frame.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "vc.OnDestroy"), 1);
    EXPECT_EQ(FindObject("VictimChild"), nullptr);
    h_.Step();
    // The component added in the first frame starts and updates in the second. That frame adds an
    // "s2" of its own, which is why the counts ask for "s1" by name.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s1.Start"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s1.Update"), 1);
}

// Activates its objects from its Start.
struct Waker : Component {
    std::vector<SceneObject*> wake;
    void Start() override {
        // Logged before the others are activated, so their OnEnable entries must come after it.
        g_calls.push_back("w.Start");
        for (SceneObject* o : wake) o->SetActive(true);
    }
};

// Start keeps creation order however the components become ready; a component a Start wakes
// starts in the same walk if the walk has still to reach it, else next frame, before Update.
TEST_F(LifecycleTest, StartKeepsCreationOrderWhateverOrderComponentsWakeIn) {
    // Creation order is Early, A, B, W, Late, which puts one sleeping object before the waker and
    // one after it. Each is switched off before its component is added, so nothing is enabled yet.
    auto& early = SceneObject::Create("Early");
    early.SetActive(false);
    early.AddComponent<Recorder>().tagName = "e";
    auto& a = SceneObject::Create("A");
    a.SetActive(false);
    a.AddComponent<Recorder>().tagName = "a";
    auto& b = SceneObject::Create("B");
    b.SetActive(false);
    b.AddComponent<Recorder>().tagName = "b";
    auto& waker = SceneObject::Create("W").AddComponent<Waker>();
    auto& late = SceneObject::Create("Late");
    late.SetActive(false);
    late.AddComponent<Recorder>().tagName = "l";
    // Setting the list after AddComponent is early enough, because Start does not run until the
    // step below.
    waker.wake = {&early, &late};
    // B is activated before A, the reverse of creation, so a Start order that followed activation
    // would show up as b before a.
    b.SetActive(true);
    a.SetActive(true);
    g_calls.clear();
    h_.Step();
    // W's Start enables both sleepers. Late lies ahead of the walk and starts at once; Early lies
    // behind it and gets neither Start nor Update this frame. No "Awake" appears, since that hook
    // had already run while the objects were inactive.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Start", "b.Start", "w.Start", "e.OnEnable", "l.OnEnable",
                                        "l.Start", "a.Update", "b.Update", "l.Update"}));
    g_calls.clear();
    h_.Step();
    // Early now starts, and its Update comes first because updates follow creation order too.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e.Start", "e.Update", "a.Update", "b.Update",
                                                 "l.Update"}));
}

int g_updates = 0;
struct CountsUpdates : Component {
    void Update() override { ++g_updates; }
};
// Has no Update of its own, so a check that looked only at members declared in the class itself
// would miss it.
struct InheritsUpdate : CountsUpdates {};
// The override is private here: code outside the class cannot name it, yet a virtual call through
// Component still reaches it.
class HidesUpdate : public Component {
    void Update() override { ++g_updates; }
};
// Two functions share the name, so taking the address of Update without a signature is ambiguous.
// The using line keeps the inherited one visible beside the overload, which would otherwise hide
// it.
struct OverloadsUpdate : CountsUpdates {
    using CountsUpdates::Update;
    void Update(int times) { g_updates += times; }
};

// The frame calls Update only on classes that have one, however they came by it.
TEST_F(LifecycleTest, UpdateReachesInheritedHiddenAndOverloadedOverrides) {
    auto& o = SceneObject::Create("U");
    o.AddComponent<CountsUpdates>();
    o.AddComponent<InheritsUpdate>();
    o.AddComponent<HidesUpdate>();
    o.AddComponent<OverloadsUpdate>();
    o.AddComponent<Sprite>();
    g_updates = 0;
    h_.Frames(3);
    // Four counting components over three frames make 12; Sprite adds nothing to this counter.
    EXPECT_EQ(g_updates, 4 * 3);
}

// Lookups by type keep up as components come and go, in creation order, and leave out
// inactive and dying ones.
TEST_F(LifecycleTest, FindObjectsOfTypeFollowsComponentsComingAndGoing) {
    // Asks with the default argument, which leaves inactive components out; passing true, as
    // further down, brings them in.
    auto names = [] {
        std::vector<std::string> out;
        for (Recorder* r : FindObjectsOfType<Recorder>()) out.push_back(r->tagName);
        return out;
    };
    auto& a = SceneObject::Create("A").AddComponent<Recorder>();
    a.tagName = "a";
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
    auto& b = SceneObject::Create("B");
    b.AddComponent<Recorder>().tagName = "b";
    SceneObject::Create("C").AddComponent<Recorder>().tagName = "c";
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    b.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
    // The reference a must not be used after the next step, which removes the component.
    Destroy(a.gameObject());
    EXPECT_EQ(names(), (std::vector<std::string>{"c"}));  // dying: left out at once
    h_.Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"c"}));
    // With inactive ones included, b is the oldest left, so it comes before c.
    EXPECT_EQ(FindObjectOfType<Recorder>(true)->tagName, "b");
    b.AddComponent<Recorder>().tagName = "b2";
    b.SetActive(true);
    // The order is that of the components, not of their objects: b2 sits on the older object B but
    // was added after c.
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "b2"}));
}

struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    // Bad is created first, so its exception comes before Good's turn in the update order.
    SceneObject::Create("Bad").AddComponent<Thrower>();
    SceneObject::Create("Good").AddComponent<Recorder>();
    h_.Step();
    h_.Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
    // One error for each of the two steps: a component that throws is still updated in the next
    // frame.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("'Bad'"));
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    int builds = 0;
    // The builder holds references to locals of this test, so the scene may be loaded only while
    // the test body runs.
    Scenes::Register("TestLevel", [&] {
        ++builds;
        SceneObject::Create("LevelThing").AddComponent<Recorder>().tagName = "lvl";
    });
    h_.engine.LoadSceneNow("TestLevel");
    auto& keeper = SceneObject::Create("Keeper");
    SceneObject::Create("KeeperChild", &keeper);
    // Only the parent is marked; KeeperChild survives the load because it hangs under it.
    keeper.DontDestroyOnLoad();
    std::vector<std::string> loaded;
    // Subscribed after the first load, so one name is expected although the builder runs twice.
    Scenes::Loaded().Subscribe([&](const std::string& n) { loaded.push_back(n); });
    // A Ref turns false when its object dies, where a plain pointer would be left dangling.
    Ref<SceneObject> first = FindObject("LevelThing");
    h_.Step();
    Scenes::Load("TestLevel");
    EXPECT_TRUE(first);  // replaced only at the end of the frame
    h_.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(FindObject("LevelThing"), nullptr);
    EXPECT_NE(FindObject("KeeperChild"), nullptr);
    EXPECT_EQ(Scenes::ActiveName(), "TestLevel");
    EXPECT_EQ(loaded, std::vector<std::string>{"TestLevel"});
    // One entry, for the replaced object; the new one with the same name is still alive.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "lvl.OnDestroy"), 1);
}

TEST_F(LifecycleTest, QuitReachesEveryComponentOnce) {
    SceneObject::Create("Q").AddComponent<Recorder>().tagName = "q";
    Application::Quit();
    h_.Step();
    // A second step after the quit shows that the hook is not called again.
    h_.Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "q.Quit"), 1);
    EXPECT_TRUE(h_.platform.quitCalled());
}

TEST_F(LifecycleTest, WorldPlacementFollowsTheParent) {
    auto& parent = SceneObject::Create("P");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetRotation(90);
    auto& child = SceneObject::Create("C", &parent);
    child.SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
    // the parent to (10, 2, 0).
    EXPECT_NEAR(child.position().x, 10, 1e-5);
    EXPECT_NEAR(child.position().y, 2, 1e-5);
    // Setting a world position runs the same chain backwards: the offset (-9, 5, 3) turned back is
    // (5, 9, 3), and halved in x and y gives a local (2.5, 4.5, 3).
    child.SetPosition({1, 5, 3});
    EXPECT_NEAR(child.position().x, 1, 1e-4);
    EXPECT_NEAR(child.position().y, 5, 1e-4);
    EXPECT_NEAR(child.position().z, 3, 1e-4);
    EXPECT_EQ(child.lossyScale(), glm::vec3(2, 2, 1));
}

// ---- idle frames ----------------------------------------------------------------------------

Routine WaitFrames(int frames) {
    // Gives control back once per frame, so a count of 3 ends during the third frame after the
    // start.
    for (int i = 0; i < frames; ++i) co_await WaitFrame{};
}

// Adds its component from inside a frame, too late for that frame's Start. Recorder also has an
// Update, and the case using this shows that an Update alone does not keep the engine live.
Routine AddLate() {
    co_await WaitFrame{};
    SceneObject::Create("Late", nullptr).AddComponent<Recorder>();
}

// Takes a pointer so that later changes to the flag are seen; the flag must outlive the routine.
Routine WaitFlag(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
}

// One sprite on a headless engine, after the first frame (which always draws).
struct IdleScene {
    IdleScene() {
        Image pixel;
        pixel.width = pixel.height = 1;
        pixel.rgba = {255, 255, 255, 255};
        TextureRegistry::Set("test/idle_pixel", pixel);
        block = &SceneObject::Create("Block", nullptr);
        sprite = &block->AddComponent<Sprite>();
        sprite->texture = "test/idle_pixel";
        // This step also takes game time to 1/60 s, which the wake tests count from.
        h.Step();
    }
    // Steps one frame and says whether it drew and whether the engine is idle after it.
    std::string Frame() {
        h.Step();
        // The first word is about the frame just stepped, the second about whether the next one
        // may wait.
        return std::string(h.engine.lastFrameDrawn() ? "drawn" : "same") +
               (h.engine.Idle() ? " idle" : " live");
    }
    HeadlessEngine h;
    SceneObject* block = nullptr;
    Sprite* sprite = nullptr;
};

class IdleTest : public ::testing::Test, public IdleScene {};

TEST_F(IdleTest, AStillSceneIsDrawnOnceAndThenRests) {
    const int presented = h.platform.presentedFrames();
    EXPECT_EQ(Frame(), "same idle");
    EXPECT_EQ(Frame(), "same idle");
    EXPECT_EQ(h.platform.presentedFrames(), presented);
    EXPECT_TRUE(std::isinf(h.engine.SecondsUntilWake()));
    // A change made outside any tween is drawn, and the frame after it rests again.
    block->SetPosition({1, 0, 0});
    // A frame that drew leaves the engine live; it rests only after a following frame comes out
    // the same.
    EXPECT_EQ(Frame(), "drawn live");
    EXPECT_EQ(Frame(), "same idle");
    EXPECT_EQ(h.platform.presentedFrames(), presented + 1);
    // A texture replaced under the same draw list is drawn too.
    TextureRegistry::Set("test/idle_pixel", *TextureRegistry::Find("test/idle_pixel"));
    // The pixels are equal to the old ones, so it is the replacement that counts, not a difference
    // in content.
    EXPECT_EQ(Frame(), "drawn live");
}

TEST(IdleFrames, TweensRoutinesAndHeldInputKeepItLive) {
    struct Case {
        const char* name;
        std::function<void(IdleScene&)> start;
        std::vector<std::string> frames;  // what the next frames report
    };
    // Static, so the captureless lambdas below can use it and it outlives the routines that point
    // to it.
    static bool flag = false;
    const Case cases[] = {
        {"a tween draws every frame until it ends",
         [](IdleScene& t) {
             // Two and a half frames long: the third step covers the last half and still draws,
             // the fourth finds nothing moving. The half keeps the end away from a frame boundary,
             // where rounding could decide the result.
             Tweens::Move(*t.block, {1, 0, 0}, 2.5 / 60);
         },
         {"drawn live", "drawn live", "drawn live", "same idle"}},
        {"a routine waiting for frames",
         [](IdleScene& t) { t.sprite->StartRoutine(WaitFrames(3)); },
         {"same live", "same live", "same idle"}},
        {"a routine waiting for a condition",
         [](IdleScene& t) {
             // Nothing sets the flag to true, so the routine is still waiting when the case ends.
             flag = false;
             t.sprite->StartRoutine(WaitFlag(&flag));
         },
         {"same live", "same live"}},
        {"a held pointer (a drag at rest)",
         [](IdleScene& t) {
             t.h.platform.Press({10, 10});
         },
         {"same live", "same live", "same live"}},
        {"a held key", [](IdleScene& t) { t.h.platform.KeyPress(Key::Escape); }, {"same live"}},
        {"a pointer move without a press",
         [](IdleScene& t) {
             t.h.platform.MoveTo({20, 20});
         },
         {"same live", "same idle"}},
        {"a component added during a frame waits to start the next",
         [](IdleScene& t) { t.sprite->StartRoutine(AddLate()); },
         {"same live", "same idle"}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so a key still held or a routine still waiting cannot affect
        // the next one.
        IdleScene t;
        c.start(t);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.frames.size(); ++i) seen.push_back(t.Frame());
        EXPECT_EQ(seen, c.frames) << c.name;
    }
}

// Awake only for a tween that loops without end (the hand's demonstration), a loop may draw it
// at a lower rate; anything that finishes, or the player's hand, brings the full rate back.
TEST(IdleFrames, OnlyAnEndlessLoopLetsTheLoopSlowDown) {
    struct Case {
        const char* name;
        std::function<void(IdleScene&)> start;
        bool onlyLooping;
    };
    const auto endless = [](IdleScene& t) { Tweens::Move(*t.block, {1, 0, 0}, 0.5).SetLoops(-1); };
    const Case cases[] = {
        {"nothing moves: idle, not looping", [](IdleScene&) {}, false},
        {"an endless loop alone", endless, true},
        {"an endless loop and a tween that ends",
         [&endless](IdleScene& t) {
             endless(t);
             // Lasts 1 s, so it is still running after the two frames stepped below; the three
             // loops and the 30-frame wait in the other cases outlast them as well.
             Tweens::Scale(*t.block, {2, 2, 1}, 1.0);
         },
         false},
        {"a tween looping three times",
         [](IdleScene& t) {
             Tweens::Move(*t.block, {1, 0, 0}, 0.5).SetLoops(3);
         },
         false},
        {"an endless loop under a held pointer",
         [&endless](IdleScene& t) {
             endless(t);
             t.h.platform.Press({10, 10});
         },
         false},
        {"an endless loop and a routine waiting for frames",
         [&endless](IdleScene& t) {
             endless(t);
             t.sprite->StartRoutine(WaitFrames(30));
         },
         false},
    };
    for (const Case& c : cases) {
        IdleScene t;
        c.start(t);
        t.Frame();
        t.Frame();
        EXPECT_EQ(t.h.engine.OnlyLooping(), c.onlyLooping) << c.name;
        if (c.onlyLooping) {
            // Looping alone is not idle: the picture still changes and has to be drawn, only less
            // often.
            EXPECT_FALSE(t.h.engine.Idle()) << c.name;
        }
    }
}

TEST_F(IdleTest, ADelayedCallSetsTheWakeAndFiresOnTimeAfterOneLongStep) {
    double firedAt = -1;
    sprite->CallLater(2.5, [&] { firedAt = h.engine.time(); });
    // A pending delayed call does not keep the engine live; it only limits how long the rest may
    // be.
    EXPECT_EQ(Frame(), "same idle");
    const double wake = h.engine.SecondsUntilWake();
    // The call was made at 1/60 s and one more frame has passed, so about 2.483 s remain; added to
    // the present time of 2/60 s, that gives the due time.
    EXPECT_NEAR(h.engine.time() + wake, 1.0 / 60 + 2.5, 1e-9);
    // An idle loop sleeps and then steps by the time that passed.
    h.Step(wake);
    // The long step is taken in full, not cut to a maximum, so the call sees exactly its due time.
    EXPECT_NEAR(firedAt, 1.0 / 60 + 2.5, 1e-9);
    EXPECT_EQ(Frame(), "same idle");
    EXPECT_TRUE(std::isinf(h.engine.SecondsUntilWake()));
}

TEST_F(IdleTest, AClockDrivenPictureAsksToBeWoken) {
    // Takes an absolute game time, not a delay, so the frame stepped next uses up 1/60 s of the
    // 0.3 s.
    Time::WakeAt(h.engine.time() + 0.3);
    EXPECT_EQ(Frame(), "same idle");
    EXPECT_NEAR(h.engine.SecondsUntilWake(), 0.3 - 1.0 / 60, 1e-9);
    h.Step(h.engine.SecondsUntilWake());
    // A wake is spent once its time is reached; without a new request the engine may rest without
    // limit.
    EXPECT_TRUE(std::isinf(h.engine.SecondsUntilWake()));
}

}  // namespace
}  // namespace engine
