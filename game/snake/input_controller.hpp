// input_controller.hpp: turns the pointer into grabs of the snake's head or tail, drag steps
// while the button is held, and the release event. On a touch screen the finger that lands on
// the head or the tail drives the drag; other fingers are ignored until it lifts.
#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"

namespace engine {
class Camera;
}

namespace inkworm {

class Grid;

class InputController : public engine::Component {
  public:
    int figureLayer = 0;  // layer mask of the grabbable segments
    engine::Camera* mCamera = nullptr;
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

    // Takes the end of the snake the press at `touch` (world) is nearer to, if it is within
    // reach of it: 44 CSS pixels on the web (a fingertip), half a cell beyond the cell
    // elsewhere. A press within reach of neither takes nothing.
    void tryTapOnFigure(glm::vec2 touch);
    // How far beyond an end's cell a press still takes it, in world units.
    float GrabReach(glm::vec2 screen) const;
    static constexpr float kGrabReachCssPixels = 44;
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
    // A drag the game paused under (a dialog opening) ends as a release in the next frame.
    // The level was decided under the finger: the snake settles where it stands, and the
    // finger's release raises nothing.
    void OnRemoveDraggedFigure() {
        if (draggedFigure) draggedFigure->CancelGrab();
        draggedFigure.reset();
    }
    void OnHintStarted() { isHintPlaying = true; }
    void OnHintEnded() { isHintPlaying = false; }

    int finger_ = kMouse;
    glm::vec2 screenPressed_{0, 0};  // where the press being grabbed landed
    glm::ivec2 screen_{0, 0};        // the screen size the drag began under

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

}  // namespace inkworm
