// input_controller.cpp: the per-frame pointer handling of the play scene.
#include "game/snake/input_controller.hpp"

#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/vibration.hpp"
#include "engine/ui/ui_input.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

inkworm::Grid* InputController::Grid() {
    if (!grid) grid = engine::FindObjectOfType<inkworm::Grid>();
    return grid;
}

glm::vec2 InputController::TouchPosition() const {
    return ToWorld(engine::Input::PointerPosition());
}

glm::vec2 InputController::ToWorld(glm::vec2 screen) const {
    const engine::Camera* camera = mCamera ? mCamera : engine::Camera::main();
    if (!camera) return screen;
    return glm::vec2(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

void InputController::Awake() {
    hubSubscriptions_.push_back(
        ActionController::PauseGame.Subscribe(this, &InputController::OnPauseGame));
    hubSubscriptions_.push_back(ActionController::RemoveDraggedFigure.Subscribe(
        this, &InputController::OnRemoveDraggedFigure));
    // The hub keeps the hint's listeners across scene loads, so these two leave with us.
    hubSubscriptions_.push_back(
        ActionController::HintStarted.Subscribe(this, &InputController::OnHintStarted));
    hubSubscriptions_.push_back(
        ActionController::HintEnded.Subscribe(this, &InputController::OnHintEnded));
}

void InputController::OnDestroy() {}

namespace {

// From a point to the unit cell centred on `centre`: 0 inside it.
float DistanceToCell(glm::vec2 point, glm::vec2 centre) {
    const glm::vec2 outside = glm::max(glm::abs(point - centre) - glm::vec2(0.5f), glm::vec2(0));
    return glm::length(outside);
}

}  // namespace

float InputController::GrabReach(glm::vec2 screen) const {
    if (!engine::Application::Facts().isWeb) return 0.5f;
    // The web's screen is measured in CSS pixels.
    return glm::distance(ToWorld(screen), ToWorld(screen + glm::vec2(kGrabReachCssPixels, 0)));
}

void InputController::tryTapOnFigure(glm::vec2 touch) {
    inkworm::Grid* board = Grid();
    Snake* snake = board ? board->snakeHead : nullptr;
    if (!snake || snake->Rules().Length() == 0) return;
    const float reach = GrabReach(screenPressed_);
    const glm::vec2 head(snake->gameObject().position());
    const SnakeCells* tailSegment =
        snake->snakeBodyPartList.empty() ? nullptr : snake->snakeBodyPartList.back();
    const glm::vec2 tail = tailSegment ? glm::vec2(tailSegment->gameObject().position()) : head;
    const bool nearHead = DistanceToCell(touch, head) < reach;
    const bool nearTail = tailSegment && DistanceToCell(touch, tail) < reach;
    if (!nearHead && !nearTail) return;
    // Both within reach: the nearer centre wins, the head on a tie.
    isHead = nearHead && (!nearTail || glm::distance(touch, head) <= glm::distance(touch, tail));
    draggedFigure = snake;
}

bool InputController::HasMouseMoved() const {
    return engine::Input::GetAxis("Mouse X") != 0 || engine::Input::GetAxis("Mouse Y") != 0;
}

bool InputController::Grab(glm::vec2 screen) {
    const glm::vec2 touch = ToWorld(screen);
    // A press away from both ends lets go of whatever an earlier grab held.
    draggedFigure.reset();
    screenPressed_ = screen;
    tryTapOnFigure(touch);
    Snake* snake = draggedFigure.get();
    if (!snake) return false;
    screen_ = engine::Screen::size();
    if (PlayerData::IsVibrationOn()) engine::Vibration::Vibrate(100);
    snake->onTap(isHead, touch);
    return true;
}

void InputController::Step(glm::vec2 screen) {
    if (isHead)
        draggedFigure->OnDrag(ToWorld(screen));
    else
        draggedFigure->OnTailDrag(ToWorld(screen));
}

void InputController::Release() {
    ActionController::ButtonUp.Raise(isHead);
    draggedFigure.reset();
}

void InputController::Update() {
    // A drag the game paused under ends as a release, so that nothing stays held behind a
    // dialog and the next press starts afresh.
    if (draggedFigure && (isPause || isHintPlaying)) {
        Release();
        return;
    }
    if (isPause || isHintPlaying) return;
    // A turned phone or a resized window moves the board under the finger: the drag ends there
    // as a release would, and the finger, still down, moves nothing more until it lifts.
    if (draggedFigure && engine::Screen::size() != screen_) {
        Release();
        return;
    }
    if (draggedFigure ? finger_ != kMouse : engine::Input::TouchCount() > 0)
        UpdateTouches();
    else
        UpdateMouse();
}

void InputController::UpdateMouse() {
    if (engine::Input::PointerDown()) {
        // A press that a button or a dialog's dim took belongs to the interface, even where
        // the snake's head lies under it.
        if (engine::UiInput::PointerOverUi()) return;
        finger_ = kMouse;
        Grab(engine::Input::PointerPosition());
    } else if (engine::Input::PointerHeld() && draggedFigure) {
        if (HasMouseMoved()) Step(engine::Input::PointerPosition());
    } else if (engine::Input::PointerUp() && draggedFigure) {
        Release();
    }
}

void InputController::UpdateTouches() {
    if (!draggedFigure) {
        // A finger that lands on the head or the tail takes the snake, wherever other fingers
        // rest; one on a button or a dialog belongs to the interface.
        for (const engine::Touch& t : engine::Input::Touches()) {
            if (t.phase != engine::TouchPhase::Began || engine::UiInput::IsOverUi(t.position))
                continue;
            finger_ = t.fingerId;
            if (Grab(t.position)) return;
        }
        return;
    }
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (t.fingerId != finger_) continue;
        if (t.phase == engine::TouchPhase::Ended)
            Release();
        else if (t.phase == engine::TouchPhase::Moved && t.deltaPosition != glm::vec2(0, 0))
            Step(t.position);
        return;
    }
    Release();  // the finger is gone without an end we saw
}

}  // namespace inkworm
