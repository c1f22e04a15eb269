// input_controller.hpp: turns the pointer into grabs of the snake's head or tail, drag steps
// while the button is held, and the release event.
#pragma once

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "game/snake/snake.hpp"

namespace engine {
class Camera;
}

namespace inkworm {

class Grid;

class InputController : public engine::Component {
  public:
    int m_FigureLayer = 0;  // layer mask of the grabbable segments
    engine::Camera* m_Camera = nullptr;
    inkworm::Grid* grid = nullptr;
    engine::Ref<Snake> draggedFigure;
    bool isPause = false;
    // True from the hint's start to its end. The hint moves the snake itself, so input waits
    // for it whatever else lifts the pause meanwhile (a dialog that closes, say).
    bool isHintPlaying = false;
    bool isHead = false;

    inkworm::Grid* Grid();
    // The pointer's world position through m_Camera (the main camera when unset). Update maps
    // it once per frame and hands that one position to the grab and the drag steps.
    glm::vec2 TouchPosition() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void tryTapOnFigure(glm::vec2 touch);
    bool HasMouseMoved() const;

  private:
    void OnPauseGame(bool pause) { isPause = pause; }
    void OnRemoveDraggedFigure() { draggedFigure.reset(); }
    void OnHintStarted() { isHintPlaying = true; }
    void OnHintEnded() { isHintPlaying = false; }
};

}  // namespace inkworm
