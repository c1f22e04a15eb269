// game_controller.hpp: runs one level of the play scene: builds it for the stored level number,
// judges every stopped head drag (go on, win, fail), pauses input under dialogs, and reloads
// the scene for the next level or a retry.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/text_label.hpp"
#include "game/levels/coil_level.hpp"

namespace inkworm {

class Grid;

class GameController : public engine::Component {
  public:
    // The controller of the current scene; empty once it is destroyed with its scene.
    static inline engine::Ref<GameController> Instance;

    engine::TextLabel* levelComplete = nullptr;
    engine::TextLabel* levelFailed = nullptr;
    Grid* grid = nullptr;
    bool firstStart = true;

    void startGame();
    void initLevel(const CoilLevel& level);
    void onMoveWasStopped();
    void Win();
    void onDialogWasOpened(const std::string& name);
    void onAllDialogsWereClosed();
    // Reloads the active scene half a second later.
    void LoadLevel();

    // The texts a win or a failure floats up (the parts of the localized terms).
    static std::string LevelCompleteText(int levelNumber);
    // One part of the level-complete text, as written; then with line breaks and the number.
    static std::string PickLevelCompleteText();
    static std::string FormatLevelCompleteText(std::string text, int levelNumber);
    static std::string NoFreeSpaceText(bool gridWasFull);

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void ShowPopUp(const std::string& text);

    // Won or failed: the level waits for its reload. Closing a dialog then must not hand the
    // board back, or a second verdict could store the next level twice.
    bool levelDecided_ = false;
};

}  // namespace inkworm
