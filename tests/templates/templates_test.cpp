// templates_test.cpp: the starting points for a new component, a new dialog and a new backend
// work as copied.
#include <gtest/gtest.h>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "game/events/action_controller.hpp"
#include "templates/new_backend.hpp"
#include "templates/new_component.hpp"
#include "templates/new_dialog.hpp"

namespace {

TEST(Templates, ComponentHearsTheHubRunsItsRoutineAndLetsGoWhenDestroyed) {
    engine::HeadlessEngine h({540, 960});
    inkworm::ActionController::Clear();
    auto& object = engine::SceneObject::Create("Thing");
    auto& thing = object.AddComponent<inkworm::NewComponent>();
    thing.delay = 0.25f;
    inkworm::ActionController::LevelLoaded.Raise(3);
    EXPECT_EQ(thing.levelsSeen, 1);
    h.Seconds(0.2);
    EXPECT_FALSE(thing.routineFinished);
    h.Seconds(0.1);
    EXPECT_TRUE(thing.routineFinished);
    engine::Destroy(object);
    h.Step();
    inkworm::ActionController::LevelLoaded.Raise(4);  // no handler of the destroyed one runs
    inkworm::ActionController::Clear();
}

TEST(Templates, DialogOpensByNameAndClosesItselfOnConfirm) {
    engine::HeadlessEngine h({540, 960});
    auto& object = engine::SceneObject::Create("Question");
    auto& dialog = object.AddComponent<inkworm::NewDialog>();
    dialog.mDialogName = "Question";
    inkworm::Dialog::OpenDialog("Question");
    EXPECT_TRUE(dialog.isOpened);
    dialog.Confirm();
    EXPECT_TRUE(dialog.confirmed);
    EXPECT_FALSE(dialog.isOpened);
    EXPECT_TRUE(inkworm::Dialog::activeDialogs.empty());
}

// Records what the engine saw of the pointer in each frame, and quits the game in its fifth.
class PointerWatch : public engine::Component {
  public:
    std::vector<bool> downs;
    void Update() override {
        downs.push_back(engine::Input::PointerDown());
        if (downs.size() == 5) engine::Application::Quit();
    }
};

TEST(Templates, BackendDeliversEventsPresentsNewPicturesAndStopsWhenTheGameQuits) {
    engine::NewPlatform platform({320, 480});
    engine::Engine engine(platform);
    auto& watch = engine::SceneObject::Create("Watch").AddComponent<PointerWatch>();

    // A scripted system: a press arrives before the third frame, and its clock jumps by 5 s
    // before that frame (a stall).
    double now = 0;
    int pumps = 0;
    const auto clock = [&] { return now; };
    const auto pump = [&] {
        ++pumps;
        if (pumps == 3) platform.OnPointer(engine::InputEvent::Type::PointerDown, {10, 20});
        now += pumps == 3 ? 5.0 : 1.0 / 60;
        return pumps < 50;
    };
    engine::RunNewLoop(engine, platform, clock, pump, 0.1);

    EXPECT_TRUE(platform.QuitAsked());
    EXPECT_EQ(pumps, 5) << "the loop ends with the frame in which the game quit";
    // Nothing in the scene draws: the first picture is the only one shown.
    EXPECT_EQ(platform.presentedFrames(), 1);
    EXPECT_EQ(watch.downs, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_NEAR(engine.time(), 4.0 / 60 + 0.1, 1e-9) << "the 5 s stall counts as maxStep";
}

}  // namespace
