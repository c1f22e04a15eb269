// play_screen.cpp: the heads-up display's reactions to the hub and its buttons.
#include "game/ui/play_screen.hpp"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/find.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/snake/hint_starter.hpp"
#include "game/snake/input_controller.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm {

// Answers the play scene's hub events and button presses. A restart makes a round trip: the button
// raises RestartLevel on the hub, and the handler subscribed in Awake starts the fade to the play
// scene. A hint that cannot start at once leaves its wish in the player data, where the
// level-loaded handler finds it after the reload. The hub reaches this screen only once Awake has
// run.
void PlayScreen::Awake() {
    if (PlayerData::LevelNumber() == 1) {
        ShowTutorialText();
        if (mHint) mHint->SetActive(false);
    }
    ActionController::LevelLoaded.Add(this, &PlayScreen::OnLevelLoaded);
    ActionController::TutorialStarted.Add(this, &PlayScreen::ShowTutorialText);
    ActionController::LoadLevel.Add(this, &PlayScreen::OnLoadLevel);
    ActionController::RestartLevel.Add(this, &PlayScreen::RestartWithBlackScreen);
}

void PlayScreen::OnLoadLevel(int levelNumber) {
    if (mLevel) mLevel->text = std::to_string(levelNumber);
}

void PlayScreen::ShowTutorialText() {
    if (tutorialText) tutorialText->SetActive(true);
    if (mHeader) mHeader->SetActive(false);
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

void PlayScreen::Hint() {
    const InputController* input = engine::FindObjectOfType<InputController>();
    Grid* grid = engine::FindObjectOfType<Grid>();
    if ((input && input->isPause) || !grid || PlayerData::LevelNumber() == 1) return;
    // Stored before the attempt, because the restart below relies on OnLevelLoaded finding it set.
    PlayerData::SetIsHint(true);
    if (HintStarter::TryStart(*grid)) return;
    // Moved already (or hinted): the hint always starts from the snake's starting squares.
    Restart();
}

// A player who asked for the hint gets it at every start of the level until winning it.
void PlayScreen::OnLevelLoaded(int levelNumber) {
    if (levelNumber == 1 || !PlayerData::IsHint()) return;
    // A refusal is ignored here; answering it with a restart, as Hint does, could reload the level
    // over and over.
    if (Grid* grid = engine::FindObjectOfType<Grid>()) HintStarter::TryStart(*grid);
}

void PlayScreen::ProgressInfo() {
    Dialog::OpenDialog("ProgressInfo");
}

void ProgressBar::Awake() {
    if (!mProgress) return;
    // The size found here counts as the full bar, so ChangeProgress needs Awake to have run;
    // before that it would set the size to zero.
    width = mProgress->sizeDelta.x;
    height = mProgress->sizeDelta.y;
}

void ProgressBar::ChangeProgress(float progress) {
    if (progress > 1) progress = 1;
    if (progress < 0) progress = 0;
    // Scaled from the stored full width, not the current one, so repeated calls do not compound:
    // with a width of 400, 0.25 gives 100 and 1.7 gives 400.
    if (mProgress) mProgress->sizeDelta = {progress * width, height};
}

void CustomButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Subscribe(
            [this] { ActionController::Action_ButtonClick.Raise(mButtonName); }, this);
}

}  // namespace inkworm
