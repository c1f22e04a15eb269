// camera.cpp: the orthographic mapping between screen pixels and the world, and the cameras.
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::Awake() {
    // The flag keeps the camera from being listed twice; the list order later decides between
    // untagged cameras in main().
    if (!registered_) Cameras().push_back(this);
    registered_ = true;
}
void Camera::OnDestroy() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered_ = false;
}
Camera::~Camera() {
    // Takes a camera that is still registered off the list, so main() never meets a dangling
    // pointer.
    if (registered_) OnDestroy();
}

float Camera::aspect() const {
    glm::ivec2 s = Screen::size();
    // Falls back to a square view while the screen has no height.
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    glm::ivec2 s = Screen::size();
    // The visible height is twice orthographicSize: at size 5 and 1000 pixels, a pixel is 0.01
    // units, so 100 pixels right of the centre is 1 unit. With no height, x and y collapse to the
    // camera's position.
    float unitsPerPixel = s.y > 0 ? 2 * orthographicSize / static_cast<float>(s.y) : 0;
    glm::vec3 c = gameObject().position();
    return {c.x + (screen.x - s.x * 0.5f) * unitsPerPixel,
            c.y + (screen.y - s.y * 0.5f) * unitsPerPixel, c.z + screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::ivec2 s = Screen::size();
    // The inverse scale of ScreenToWorldPoint; a size of zero or less maps x and y to the screen
    // centre instead of dividing by zero.
    float pixelsPerUnit =
        orthographicSize > 0 ? static_cast<float>(s.y) / (2 * orthographicSize) : 0;
    glm::vec3 c = gameObject().position();
    return {s.x * 0.5f + (world.x - c.x) * pixelsPerUnit,
            s.y * 0.5f + (world.y - c.y) * pixelsPerUnit, world.z - c.z};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsAlive() || c->gameObject().IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // Only remembered, since a tagged camera may still come later in the list.
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
