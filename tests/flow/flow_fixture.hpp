// flow_fixture.hpp: a headless engine over an empty save in a temporary data folder, with the
// game's scenes registered, for the flow, audio and scene tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scenes.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/scenes/play_scene.hpp"
#include "tests/support/temp_folder.hpp"

namespace flow_test {

class FlowTest : public ::testing::Test {
  protected:
    explicit FlowTest(glm::ivec2 screen = {1080, 1920}) : h_(screen) {}

    void SetUp() override {
        engine::DataFolder::Set(folder_.Path());
        ReopenStore();
        engine::Localization::SetLanguage("en");
        inkworm::ActionController::Clear();
        inkworm::RegisterGame();
        loads_ = 0;
        engine::Scenes::Loaded().Subscribe([this](const std::string&) { ++loads_; });
    }
    void TearDown() override {
        engine::Scenes::Loaded().Clear();
        inkworm::ActionController::Clear();
        engine::DataFolder::Set("");
    }

    // Drops everything in memory and reads the save file again, as a new process would.
    void ReopenStore() {
        engine::Preferences::SetBackend(std::make_unique<engine::FilePreferenceBackend>(
            engine::Preferences::DefaultFilePath()));
    }

    // Steps frames until `done` holds or `seconds` of game time pass; true when it held.
    template <class Done>
    bool StepUntil(Done done, double seconds = 10) {
        const double end = h_.engine.time() + seconds;
        while (h_.engine.time() < end) {
            if (done()) return true;
            h_.Step();
        }
        return done();
    }

    services_test::TempFolder folder_;
    engine::HeadlessEngine h_;
    int loads_ = 0;
};

}  // namespace flow_test
