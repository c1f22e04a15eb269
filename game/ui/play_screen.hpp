// play_screen.hpp: the play scene's heads-up display (level header, tutorial text, the menu,
// progress, restart and hint buttons), a progress bar, and the click sound hook of every button.
#pragma once

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/widgets.hpp"

namespace inkworm {

class PlayScreen : public engine::Component {
  public:
    engine::UiText* mLevel = nullptr;
    engine::SceneObject* mHeader = nullptr;
    engine::SceneObject* tutorialText = nullptr;
    // Hidden on level 1, where the tutorial shows the way.
    engine::SceneObject* mHint = nullptr;
    // Set by the scene, not read by the code.
    engine::SceneObject* mMenu = nullptr;
    engine::SceneObject* noInternet = nullptr;
    engine::SceneObject* mProgress = nullptr;
    engine::SceneObject* mRestart = nullptr;
    engine::UiText* progressText = nullptr;
    engine::UiImage* hintImage = nullptr;

    void ShowTutorialText();
    void UpdateHeader() {}
    void Menu();
    void Restart();
    void RestartWithBlackScreen(int levelNumber);
    void ProgressInfo();
    // The hint button: plays the front of the solution now on an unmoved snake, otherwise
    // restarts the level, whose reload plays it (the player data remembers the wish).
    void Hint();

    void Awake() override;

  private:
    void OnLoadLevel(int levelNumber);
    void OnLevelLoaded(int levelNumber);
};

class ProgressBar : public engine::Component {
  public:
    engine::RectBox* mProgress = nullptr;
    float width = 0;
    float height = 0;

    void ChangeProgress(float progress);
    void Awake() override;
};

// Sits beside a Button; every click raises the hub's Action_ButtonClick with the name.
class CustomButton : public engine::Component {
  public:
    std::string mButtonName = "NoName";
    void Awake() override;
};

}  // namespace inkworm
