// camera_controller.cpp: the board fit: the larger of the width and height needs (and a lower
// bound) gives the size, then the camera moves so the board's centre sits mid-frame.
#include "game/flow/camera_controller.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "game/data/player_data.hpp"

namespace inkworm {

void CameraController::Awake() {
    if (calculateInAwake) CalculateCamera();
    Instance = this;
    camera_ = GetComponent<engine::Camera>();
    // The two fixed levels are tiny; a closer camera keeps their cells large.
    if (PlayerData::LevelNumber() <= 2) minCameraSize = 4.5f;
}

void CameraController::Update() {
    if (fittedScreen_ == glm::ivec2(0, 0) || engine::Screen::size() == fittedScreen_) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const glm::vec3 at = main->gameObject().position();
    CalculateCamera({at.x, at.y}, horizontalSize, verticalSize);
}

void CameraController::CalculateCamera(glm::vec2 startPosition, std::int32_t x, std::int32_t y) {
    engine::Camera* main = engine::Camera::main();
    const float z = main ? main->gameObject().position().z : mStartPosition.z;
    mStartPosition = {startPosition.x, startPosition.y, z};
    verticalSize = y;
    horizontalSize = x;
    CalculateCamera();
}

void CameraController::CalculateCamera() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    if (W <= 0 || H <= 0) return;
    fittedScreen_ = engine::Screen::size();
    const float columns = static_cast<float>(horizontalSize);
    const float rows = static_cast<float>(verticalSize);

    // In landscape the margins are the landscape ones, and the lower bound keeps the short
    // side's reach (half the visible width in portrait is half the visible height here), so a
    // small board grows to use the height instead of staying a portrait board's size.
    const bool wide = W > H;
    const engine::ScreenInsets in = engine::Screen::safeInsets();
    const float l = (wide ? landscapeLeftPadding : leftPadding) + in.left / W;
    const float r = (wide ? landscapeRightPadding : rightPadding) + in.right / W;
    const float t = (wide ? landscapeTopPadding : topPadding) + in.top / H;
    const float b = (wide ? landscapeBottomPadding : bottomPadding) + in.bottom / H;
    const float lowest = wide ? minCameraSize * H / W : minCameraSize;

    const float h = std::clamp(l + r, 0.0f, 1.0f);
    // Margins covering the whole height would ask for an infinite size (and a camera at NaN);
    // they leave a sliver instead.
    const float v = std::clamp(t + b, 0.0f, 0.999f);

    const float widthNeed = (h * columns + columns) * H / W * 0.5f * xDeltaSize;
    const float heightNeed = yDeltaSize * (rows * 0.5f / (1 - v));
    main->orthographicSize = std::max({widthNeed, heightNeed, lowest});

    const glm::vec2 c(horizontalSize > 0 ? xDeltaSize * (columns - 1) * 0.5f : 0.0f,
                      verticalSize > 0 ? yDeltaSize * (rows - 1) * 0.5f : 0.0f);
    const glm::vec2 s(std::clamp(l * W + (W - r * W - l * W) * 0.5f, 0.0f, W),
                      std::clamp(b * H + (H - t * H - b * H) * 0.5f, 0.0f, H));
    const glm::vec3 world = main->ScreenToWorldPoint({s.x, s.y, 0});
    const glm::vec2 p(world.x, world.y);
    const glm::vec2 moved = glm::vec2(mStartPosition) + (c - p);
    main->gameObject().SetPosition({moved.x, moved.y, mStartPosition.z});
}

}  // namespace inkworm
