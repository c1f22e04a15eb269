// tutorial_controller.cpp: starting the hand's demonstration on the snake's head and ending it
// at the first cell the head moves into.
#include "game/tutorial/tutorial_controller.hpp"

#include <glm/glm.hpp>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/tutorial/hand.hpp"

namespace inkworm {

void TutorialController::Awake() {
    Instance = this;
}

void TutorialController::Start() {
    if (!m_Grid) m_Grid = engine::FindObjectOfType<Grid>();
}

void TutorialController::RunStartTutorial() {
    if (!m_Grid) m_Grid = engine::FindObjectOfType<Grid>();
    Snake* head = m_Grid ? m_Grid->snakeHead : nullptr;
    if (!head || !m_Hand) {
        engine::Log::Warning("The tutorial has no snake head or no hand to show");
        return;
    }
    // A second start while one runs would stack a second hand loop and a second handler
    // that outlives the first put-down.
    if (running_) return;
    running_ = true;

    ActionController::TutorialStarted();
    PlayerData::SetNeedTutorial(false);
    m_Hand->gameObject().SetActive(true);
    // A little up and to the left of the head's centre, where a finger would cover it.
    glm::vec3 pressingPoint = head->transform().position() + glm::vec3(-0.25f, 0.25f, 0);
    m_Hand->StartTap([] {}, pressingPoint);
    ActionController::FigureWasPuttedDown.Add(this, &TutorialController::onHeadStepped);
}

void TutorialController::onHeadStepped() {
    ActionController::FigureWasPuttedDown.Remove(this, &TutorialController::onHeadStepped);
    running_ = false;
    if (m_Hand) {
        m_Hand->StopAll();
        m_Hand->gameObject().SetActive(false);
    }
    ActionController::PlayersInfoChanged();
}

}  // namespace inkworm
