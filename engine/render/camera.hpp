// camera.hpp: the orthographic camera. Its object's position is the view centre; the screen
// size comes from the platform. Screen points are pixels from the bottom-left corner.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the visible height in world units
    glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1};

    // z of the result: the camera's z plus the screen point's z.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    float aspect() const;  // width / height

    void Awake() override;
    void OnDestroy() override;
    ~Camera() override;

    // The active camera on an object tagged "MainCamera", else the first active camera;
    // nullptr when there is none.
    static Camera* main();

  private:
    bool registered_ = false;
};

}  // namespace engine
