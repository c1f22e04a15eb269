// play_screen.cpp: the heads-up display's reactions to the hub, its buttons and the back key.
#include "game/ui/play_screen.hpp"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/action_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm {

void PlayScreen::Awake() {
    if (PlayerData::LevelNumber() == 1) ShowTutorialText();
    ActionController::TutorialStarted.Add(this, &PlayScreen::ShowTutorialText);
    ActionController::LoadLevel.Add(this, &PlayScreen::OnLoadLevel);
    ActionController::RestartLevel.Add(this, &PlayScreen::RestartWithBlackScreen);
}

void PlayScreen::Update() {
    if (engine::Application::IsAndroid() && engine::Input::KeyDown(engine::Key::Back))
        Dialog::OpenDialog("Menu");
}

void PlayScreen::OnLoadLevel(int levelNumber) {
    if (m_Level) m_Level->text = std::to_string(levelNumber);
}

void PlayScreen::ShowTutorialText() {
    if (m_TutorialText) m_TutorialText->SetActive(true);
    if (m_Header) m_Header->SetActive(false);
}

void PlayScreen::Menu() {
    Dialog::OpenDialog("Menu");
}

void PlayScreen::Restart() {
    ActionController::RestartLevel.Raise(PlayerData::LevelNumber());
}

void PlayScreen::RestartWithBlackScreen(int /*levelNumber*/) {
    Initiate::Fade("PlayScene", glm::vec4(0, 0, 0, 1), 4);
}

void PlayScreen::ProgressInfo() {
    Dialog::OpenDialog("ProgressInfo");
}

void ProgressBar::Awake() {
    if (!m_Progress) return;
    width = m_Progress->sizeDelta.x;
    height = m_Progress->sizeDelta.y;
}

void ProgressBar::ChangeProgress(float progress) {
    if (progress > 1) progress = 1;
    if (progress < 0) progress = 0;
    if (m_Progress) m_Progress->sizeDelta = {progress * width, height};
}

void CustomButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Subscribe(
            [this] { ActionController::Action_ButtonClick.Raise(m_ButtonName); }, this);
}

}  // namespace inkworm
