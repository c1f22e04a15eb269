// camera_controller.hpp: frames the board with the main orthographic camera, inside the screen
// area that the four margins (fractions of the screen) leave free.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"

namespace inkworm {

class CameraController : public engine::Component {
  public:
    static inline engine::Ref<CameraController> Instance;

    bool calculateInAwake = false;
    glm::vec3 mStartPosition{0, 0, 0};
    float minCameraSize = 5.5f;
    float topPadding = 0;
    float bottomPadding = 0;
    float leftPadding = 0;
    float rightPadding = 0;
    std::int32_t verticalSize = 0;
    std::int32_t horizontalSize = 0;
    float xDeltaSize = 1;
    float yDeltaSize = 1;
    // The margins while the screen is wider than tall (the play screen's buttons move to the
    // sides then). The screen's safe-area insets are added to whichever margins apply.
    float landscapeTopPadding = 0;
    float landscapeBottomPadding = 0;
    float landscapeLeftPadding = 0;
    float landscapeRightPadding = 0;

    // Fits `x` columns and `y` rows, measured from `startPosition` (the camera's own position
    // when the game controller calls it).
    void CalculateCamera(glm::vec2 startPosition, std::int32_t x, std::int32_t y);
    void CalculateCamera();

    void Awake() override;
    // Fits again, from where the camera stands, whenever the screen changes size (a window
    // resized, a phone turned), so the board is never cut off until the next level.
    void Update() override;

  private:
    engine::Camera* camera_ = nullptr;
    glm::ivec2 fittedScreen_{0, 0};  // the screen size of the last fit; 0 before the first
};

}  // namespace inkworm
