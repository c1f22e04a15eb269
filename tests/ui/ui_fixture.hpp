// ui_fixture.hpp: a headless phone-sized engine over an empty save, with the dialog manager's
// notifications recorded, for the tests of the screens and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scenes.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "game/events/action_controller.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/ui/dialog.hpp"
#include "tests/support/temp_folder.hpp"

namespace ui_test {

// Runs each screen or dialog test on its own headless engine, with its files kept in a temporary
// folder. SetUp points the data folder there, empties the state that outlives a test, then
// subscribes to the dialog notifications, which append lines to log_ in the order they fire.
// TearDown drops those subscriptions because they capture this fixture while the notifications
// themselves are static.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataFolder::Set(folder_.Path());
        engine::Preferences::SetBackend(std::make_unique<engine::FilePreferenceBackend>(
            engine::Preferences::DefaultFilePath()));
        engine::Localization::SetLanguage("en");
        inkworm::ActionController::Clear();
        // This must come before the Add calls below, since a reset after them would remove the
        // logging too.
        ResetNotifications();
        using inkworm::Dialog;
        Dialog::Action_WasOpened.Add(
            this, "log", [this](const std::string& n) { log_.push_back("opened " + n); });
        Dialog::Action_WasClosed.Add(
            this, "log", [this](const std::string& n) { log_.push_back("closed " + n); });
        Dialog::Action_AllWereClosed.Add(this, "log", [this] { log_.push_back("all closed"); });
        engine::Scenes::Register("ScreensOnly", [] { inkworm::scene_parts::BuildScreens(); });
    }
    void TearDown() override {
        ResetNotifications();
        inkworm::ActionController::Clear();
        engine::DataFolder::Set("");
    }
    static void ResetNotifications() {
        inkworm::Dialog::Action_WasOpened.Reset();
        inkworm::Dialog::Action_WasClosed.Reset();
        inkworm::Dialog::Action_AllWereClosed.Reset();
    }

    // Presses and releases at the centre of the named object's last layout.
    void Click(const std::string& name);

    // Declared before the engine, so it is constructed first and destroyed last: the folder
    // outlives the engine.
    services_test::TempFolder folder_;
    engine::HeadlessEngine h_{{540, 960}};
    std::vector<std::string> log_;
};

}  // namespace ui_test
