// camera_controller_test.cpp: the board fit: size from the width, the height or the lower
// bound; the board's centre landing mid-frame; margins beyond the screen.
#include "game/flow/camera_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.hpp"
#include "game/data/player_data.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::CameraController;

// Fits a camera to boards of various sizes on a 1080 by 1920 screen and checks the orthographic
// size and where the board's centre lands. A test stores the level number first and then makes the
// camera, because the lower bound on the size is expected to match that level as soon as the
// controller exists. Margins are set on the controller as fractions of the screen before the fit
// is asked for. Results are read through camera_, which MakeCamera fills in or, in the last test,
// the test itself.
class CameraFitTest : public flow_test::FlowTest {
  protected:
    // A bare camera at (0, 0, -10) with a controller, as the play scene has it.
    CameraController& MakeCamera() {
        auto& o = engine::SceneObject::Create("Main Camera");
        o.SetTag("MainCamera");
        o.SetPosition({0, 0, -10});
        camera_ = &o.AddComponent<engine::Camera>();
        return o.AddComponent<CameraController>();
    }
    glm::vec3 CameraPosition() const { return camera_->gameObject().position(); }
    engine::Camera* camera_ = nullptr;
};

TEST_F(CameraFitTest, ThreeByThreeOnPortraitFallsToTheFixedLevelsLowerBound) {
    inkworm::PlayerData::SetLevelNumber(2);
    auto& fit = MakeCamera();
    EXPECT_FLOAT_EQ(fit.minCameraSize, 4.5f);
    EXPECT_EQ(CameraController::Instance.get(), &fit);

    fit.CalculateCamera({0, 0}, 3, 3);
    EXPECT_FLOAT_EQ(camera_->orthographicSize, 4.5f);
    // Squares are centred on whole coordinates, so three columns span 0 to 2 and their middle is
    // (3 − 1) × 0.5 = 1, the same as for the rows.
    EXPECT_NEAR(CameraPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(CameraPosition().y, 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(CameraPosition().z, -10.0f);
    EXPECT_EQ(fit.horizontalSize, 3);
    EXPECT_EQ(fit.verticalSize, 3);
}

TEST_F(CameraFitTest, WidthOrHeightDecidesTheSizeOnLaterLevels) {
    inkworm::PlayerData::SetLevelNumber(3);
    auto& fit = MakeCamera();
    EXPECT_FLOAT_EQ(fit.minCameraSize, 5.5f);
    struct Case {
        int columns, rows;
        float left, right, top, bottom;
        float size;
    };
    // In each row the losing axis asks for clearly less: the first board's height needs only 4 ×
    // 0.5 = 2, the second's width 4 × 1920 / 1080 × 0.5 = 3.56. The third needs 2.67 and 2, both
    // under the bound of 5.5.
    const Case cases[] = {
        // Width: (0.2 × 8 + 8) × 1920 / 1080 × 0.5 = 8.5333.
        {8, 4, 0.1f, 0.1f, 0, 0, 9.6f * 1920.0f / 1080.0f * 0.5f},
        // Height: 14 × 0.5 / (1 − 0.3) = 10.
        {4, 14, 0, 0, 0.2f, 0.1f, 10.0f},
        // Small board: the lower bound.
        {3, 4, 0, 0, 0, 0, 5.5f},
    };
    for (const Case& c : cases) {
        fit.leftPadding = c.left, fit.rightPadding = c.right;
        fit.topPadding = c.top, fit.bottomPadding = c.bottom;
        // The previous fit moved the camera, so it is put back to give every case the same start.
        camera_->gameObject().SetPosition({0, 0, -10});
        fit.CalculateCamera({0, 0}, c.columns, c.rows);
        EXPECT_NEAR(camera_->orthographicSize, c.size, 1e-4) << c.columns << "x" << c.rows;
        // The board's centre sits at the middle of the framed area.
        const glm::vec2 mid((c.left + (1 - c.left - c.right) * 0.5f) * 1080,
                            (c.bottom + (1 - c.top - c.bottom) * 0.5f) * 1920);
        // For the 4 by 14 board the framed middle is (0.1 + 0.7 × 0.5) × 1920 = 864 px up, below
        // the screen's 960, because the top margin is the larger one.
        const glm::vec3 centre =
            camera_->WorldToScreenPoint({(c.columns - 1) * 0.5f, (c.rows - 1) * 0.5f, 0});
        EXPECT_NEAR(centre.x, mid.x, 0.05) << c.columns << "x" << c.rows;
        EXPECT_NEAR(centre.y, mid.y, 0.05) << c.columns << "x" << c.rows;
    }
}

TEST_F(CameraFitTest, MarginsBeyondTheScreenCountAsOneButStillShiftTheCentre) {
    inkworm::PlayerData::SetLevelNumber(5);
    auto& fit = MakeCamera();
    // Left uncapped, the sum of 1.5 would give (1.5 × 10 + 10) × 1920 / 1080 × 0.5 = 22.2 instead
    // of the 17.8 expected.
    fit.leftPadding = 0.9f, fit.rightPadding = 0.6f;  // 1.5 across
    fit.CalculateCamera({0, 0}, 10, 2);
    // h counts as 1: (1 × 10 + 10) × 1920 / 1080 × 0.5.
    EXPECT_NEAR(camera_->orthographicSize, 20 * 1920.0f / 1080.0f * 0.5f, 1e-3);
    // The raw margins put the framed middle at 0.9 × 1080 + (1080 − 1620) × 0.5 = 702 px.
    const glm::vec3 centre = camera_->WorldToScreenPoint({4.5f, 0.5f, 0});
    EXPECT_NEAR(centre.x, 702.0f, 0.05);

    // Top and bottom covering the whole height still give a finite camera.
    fit.leftPadding = fit.rightPadding = 0;
    // These add up to 1.3, so dividing by one minus the margins, as the height case does, would
    // mean dividing by −0.3.
    fit.topPadding = 0.7f, fit.bottomPadding = 0.6f;
    fit.CalculateCamera({0, 0}, 3, 3);
    EXPECT_TRUE(std::isfinite(camera_->orthographicSize));
    EXPECT_TRUE(std::isfinite(CameraPosition().x) && std::isfinite(CameraPosition().y));
}

TEST_F(CameraFitTest, EmptyBoardCentresOnZeroInThatAxis) {
    inkworm::PlayerData::SetLevelNumber(1);
    auto& fit = MakeCamera();
    camera_->gameObject().SetPosition({3, 7, -10});
    // Without a rule for empty axes the x centre would be (0 − 1) × 0.5 = −0.5; it is expected at
    // 0, while five rows still give y = 2. The first argument repeats the camera's own x and y, as
    // in the other tests.
    fit.CalculateCamera({3, 7}, 0, 5);
    EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-5);
    EXPECT_NEAR(CameraPosition().y, 2.0f, 1e-5);
}

TEST_F(CameraFitTest, FitAtCreationUsesTheSceneValues) {
    auto& o = engine::SceneObject::Create("Main Camera");
    o.SetTag("MainCamera");
    camera_ = &o.AddComponent<engine::Camera>();
    {
        // The scope holds back the controller's awake step until the closing brace, so the fields
        // set after AddComponent are the ones the fit uses.
        engine::BuildScope scope;
        auto& fit = o.AddComponent<CameraController>();
        fit.calculateInAwake = true;
        fit.horizontalSize = 5, fit.verticalSize = 5;
        fit.minCameraSize = 1;
    }
    // Nothing calls CalculateCamera here; the position comes from the fit at creation, (5 − 1) ×
    // 0.5 = 2 on both axes.
    EXPECT_NEAR(CameraPosition().x, 2.0f, 1e-5);
    EXPECT_NEAR(CameraPosition().y, 2.0f, 1e-5);
}

}  // namespace
