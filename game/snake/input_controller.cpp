// input_controller.cpp: the per-frame pointer handling of the play scene.
#include "game/snake/input_controller.hpp"

#include "engine/core/find.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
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
    const glm::vec2 screen = engine::Input::PointerPosition();
    const engine::Camera* camera = m_Camera ? m_Camera : engine::Camera::main();
    if (!camera) return screen;
    return glm::vec2(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

void InputController::Awake() {
    ActionController::PauseGame.Add(this, &InputController::OnPauseGame);
    ActionController::RemoveDraggedFigure.Add(this, &InputController::OnRemoveDraggedFigure);
    // The hub keeps the hint's listeners across scene loads, so these two leave with us.
    ActionController::HintStarted.Add(this, &InputController::OnHintStarted);
    ActionController::HintEnded.Add(this, &InputController::OnHintEnded);
}

void InputController::OnDestroy() {
    ActionController::PauseGame.Remove(this, &InputController::OnPauseGame);
    ActionController::RemoveDraggedFigure.Remove(this, &InputController::OnRemoveDraggedFigure);
    ActionController::HintStarted.Remove(this, &InputController::OnHintStarted);
    ActionController::HintEnded.Remove(this, &InputController::OnHintEnded);
}

void InputController::tryTapOnFigure(glm::vec2 touch) {
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(touch, {0, 0}, 10, m_FigureLayer);
    if (!hit) return;
    const SnakeCells* segment = hit.object->GetComponent<SnakeCells>();
    if (!segment || !(segment->IsSnakeHead || segment->IsSnakeTail)) return;
    inkworm::Grid* board = Grid();
    if (!board || !board->snakeHead) return;
    isHead = segment->IsSnakeHead;
    draggedFigure = board->snakeHead;
}

bool InputController::HasMouseMoved() const {
    return engine::Input::GetAxis("Mouse X") != 0 || engine::Input::GetAxis("Mouse Y") != 0;
}

void InputController::Update() {
    if (isPause || isHintPlaying) return;
    const glm::vec2 touch = TouchPosition();
    if (engine::Input::PointerDown()) {
        // A press that a button or a dialog's dim took belongs to the interface, even where
        // the snake's head lies under it.
        if (engine::UiInput::PointerOverUi()) return;
        tryTapOnFigure(touch);
        if (Snake* snake = draggedFigure.get()) {
            if (PlayerData::IsVibrationOn()) engine::Vibration::Vibrate(100);
            snake->onTap(isHead, touch);
        }
    } else if (engine::Input::PointerHeld() && draggedFigure) {
        if (!HasMouseMoved()) return;
        if (isHead)
            draggedFigure->OnDrag(touch);
        else
            draggedFigure->OnTailDrag(touch);
    } else if (engine::Input::PointerUp() && draggedFigure) {
        ActionController::ButtonUp.Raise(isHead);
        draggedFigure.reset();
    }
}

}  // namespace inkworm
