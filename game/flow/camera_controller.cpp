// camera_controller.cpp: the board fit: the larger of the width and height needs (and a lower
// bound) gives the size, then the camera moves so the board's centre sits mid-frame.
#include "game/flow/camera_controller.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "game/data/player_data.hpp"

namespace inkworm {

void CameraController::Awake() {
    if (m_calculateInAwake) CalculateCamera();
    Instance = this;
    camera_ = GetComponent<engine::Camera>();
    // The two fixed levels are tiny; a closer camera keeps their cells large.
    if (PlayerData::LevelNumber() <= 2) m_minCameraSize = 4.5f;
}

void CameraController::Update() {
    if (fittedScreen_ == glm::ivec2(0, 0) || engine::Screen::size() == fittedScreen_) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const glm::vec3 at = main->gameObject().position();
    CalculateCamera({at.x, at.y}, m_horizontalSize, m_verticalSize);
}

void CameraController::CalculateCamera(glm::vec2 startPosition, std::int32_t x, std::int32_t y) {
    engine::Camera* main = engine::Camera::main();
    const float z = main ? main->gameObject().position().z : m_startPosition.z;
    m_startPosition = {startPosition.x, startPosition.y, z};
    m_verticalSize = y;
    m_horizontalSize = x;
    CalculateCamera();
}

void CameraController::CalculateCamera() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    if (W <= 0 || H <= 0) return;
    fittedScreen_ = engine::Screen::size();
    const float columns = static_cast<float>(m_horizontalSize);
    const float rows = static_cast<float>(m_verticalSize);

    // In landscape the margins are the landscape ones, and the lower bound keeps the short
    // side's reach (half the visible width in portrait is half the visible height here), so a
    // small board grows to use the height instead of staying a portrait board's size.
    const bool wide = W > H;
    const engine::ScreenInsets in = engine::Screen::safeInsets();
    const float l = (wide ? m_landscapeLeftPadding : m_leftPadding) + in.left / W;
    const float r = (wide ? m_landscapeRightPadding : m_rightPadding) + in.right / W;
    const float t = (wide ? m_landscapeTopPadding : m_topPadding) + in.top / H;
    const float b = (wide ? m_landscapeBottomPadding : m_bottomPadding) + in.bottom / H;
    const float lowest = wide ? m_minCameraSize * H / W : m_minCameraSize;

    const float h = std::clamp(l + r, 0.0f, 1.0f);
    // Margins covering the whole height would ask for an infinite size (and a camera at NaN);
    // they leave a sliver instead.
    const float v = std::clamp(t + b, 0.0f, 0.999f);

    const float widthNeed = (h * columns + columns) * H / W * 0.5f * m_xDeltaSize;
    const float heightNeed = m_yDeltaSize * (rows * 0.5f / (1 - v));
    main->orthographicSize = std::max({widthNeed, heightNeed, lowest});

    const glm::vec2 c(m_horizontalSize > 0 ? m_xDeltaSize * (columns - 1) * 0.5f : 0.0f,
                      m_verticalSize > 0 ? m_yDeltaSize * (rows - 1) * 0.5f : 0.0f);
    const glm::vec2 s(std::clamp(l * W + (W - r * W - l * W) * 0.5f, 0.0f, W),
                      std::clamp(b * H + (H - t * H - b * H) * 0.5f, 0.0f, H));
    const glm::vec3 world = main->ScreenToWorldPoint({s.x, s.y, 0});
    const glm::vec2 p(world.x, world.y);
    const glm::vec2 moved = glm::vec2(m_startPosition) + (c - p);
    main->gameObject().SetPosition({moved.x, moved.y, m_startPosition.z});
}

}  // namespace inkworm
