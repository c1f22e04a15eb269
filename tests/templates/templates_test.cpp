// templates_test.cpp: the starting points for a new component and a new dialog work as copied.
#include <gtest/gtest.h>

#include "engine/backends/headless/headless_platform.hpp"
#include "game/events/action_controller.hpp"
#include "templates/new_component.hpp"
#include "templates/new_dialog.hpp"

namespace {

TEST(Templates, ComponentHearsTheHubRunsItsRoutineAndLetsGoWhenDestroyed) {
    engine::HeadlessEngine h({540, 960});
    inkworm::ActionController::Clear();
    auto& object = engine::SceneObject::Create("Thing");
    auto& thing = object.AddComponent<inkworm::NewComponent>();
    thing.m_Delay = 0.25f;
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
    dialog.m_DialogName = "Question";
    inkworm::Dialog::OpenDialog("Question");
    EXPECT_TRUE(dialog.IsOpened);
    dialog.Confirm();
    EXPECT_TRUE(dialog.confirmed);
    EXPECT_FALSE(dialog.IsOpened);
    EXPECT_TRUE(inkworm::Dialog::activeDialogs.empty());
}

}  // namespace
