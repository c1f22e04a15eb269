// input_controller.hpp: turns the pointer into grabs of the snake's head or tail, drag steps
// while the button is held, and the release event. On a touch screen the finger that lands on
// the head or the tail drives the drag; other fingers are ignored until it lifts.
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

    static constexpr int kMouse = -1;
    // The touch that holds the snake, or kMouse when the mouse button does.
    int DraggingFinger() const { return finger_; }

  private:
    glm::vec2 ToWorld(glm::vec2 screen) const;
    // The grab step for a press at `screen`; true when it took the head or the tail.
    bool Grab(glm::vec2 screen);
    void Step(glm::vec2 screen);
    void Release();
    void UpdateMouse();
    void UpdateTouches();

    void OnPauseGame(bool pause) { isPause = pause; }
    void OnRemoveDraggedFigure() { draggedFigure.reset(); }
    void OnHintStarted() { isHintPlaying = true; }
    void OnHintEnded() { isHintPlaying = false; }

    int finger_ = kMouse;
    glm::ivec2 screen_{0, 0};  // the screen size the drag began under
};

}  // namespace inkworm
