// game_controller.cpp: level start, the verdict on every stopped move, and the reload that
// follows a win or a failure.
#include "game/flow/game_controller.hpp"

#include <vector>

#include "engine/render/camera.hpp"
#include "engine/services/localization.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/data/rank_reporter.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/camera_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/flow/level_resume.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/levels/level_builder.hpp"
#include "game/levels/level_numbers.hpp"
#include "game/levels/pseudorandom.hpp"
#include "game/snake/snake_builder.hpp"
#include "game/tutorial/tutorial_controller.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/pop_up_text.hpp"
#include "game/util/component_extensions.hpp"
#include "game/util/list_extensions.hpp"

namespace inkworm {
namespace {

// Runs one level from board building to reload. Start raises StartGame on its first run and calls
// startGame, which builds the board, fits the camera, subscribes to the move and dialog events and
// announces the level. From then on events drive it: each stopped move is judged by the grid's
// rules and either goes on, wins or fails. levelDecided_ is the latch shared by the verdict and
// dialog handlers, so a decided level stays paused. A failure raises RestartLevel after a delay,
// while a win starts a fade whose overlay calls back into LoadLevel.
std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    for (;;) {
        const auto end = text.find('_', begin);
        // On the last part end is npos, so the length is huge and substr stops at the end of the
        // text. "a_b" gives "a" and "b"; an empty text gives one empty part.
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, or the loop would never end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

glm::vec2 MainCameraPosition() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {0, 0};
    const glm::vec3 p = cam->gameObject().position();
    return {p.x, p.y};
}

}  // namespace

std::string GameController::PickLevelCompleteText() {
    return ListExtensions::GetRandomOrDefault(
        SplitParts(engine::Localization::Get("gameScene_levelComplete")));
}

std::string GameController::FormatLevelCompleteText(std::string text, int levelNumber) {
    // The text holds a backslash followed by the letter n, two characters, which become one real
    // line break.
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "{0}", std::to_string(levelNumber));
    return text;
}

std::string GameController::LevelCompleteText(int levelNumber) {
    return FormatLevelCompleteText(PickLevelCompleteText(), levelNumber);
}

std::string GameController::NoFreeSpaceText(bool gridWasFull) {
    const auto parts = SplitParts(engine::Localization::Get("gameScene_noFreeSpace"));
    // Part 0 is for a full board, part 1 for a snake stuck with squares left; a text with too few
    // parts gives an empty string.
    const std::size_t index = gridWasFull ? 0 : 1;
    return index < parts.size() ? parts[index] : std::string();
}

void GameController::Awake() {
    Instance = this;
}

void GameController::Start() {
    if (firstStart) {
        ActionController::StartGame.Raise();
        firstStart = false;
    }
    startGame();
}

void GameController::startGame() {
    Pseudorandom::ResetCounter();
    const std::int32_t n = PlayerData::LevelNumber();
    LevelResume::BeforeLevel(n);
    const std::shared_ptr<CoilLevel> level = LevelBuilder::levelFor(n);
    initLevel(*level);

    if (CameraController* camera = CameraController::Instance.get(); camera && grid)
        camera->CalculateCamera(MainCameraPosition(), grid->columns, grid->rows);

    // Plain Add keeps no handle, so OnDestroy has to remove these. Run startGame once per
    // controller: a second call would add a second MoveWasStopped entry, and Remove drops one.
    ActionController::MoveWasStopped.Add(this, &GameController::onMoveWasStopped);
    Dialog::Action_WasOpened.Add(this, &GameController::onDialogWasOpened);
    Dialog::Action_AllWereClosed.Add(this, &GameController::onAllDialogsWereClosed);

    ActionController::LoadLevel.Raise(n);
    ComponentExtensions::Invoke(
        *this,
        [] {
            if (PlayerData::LevelNumber() != 1) return;
            if (TutorialController* tutorial = TutorialController::Instance.get())
                tutorial->RunStartTutorial();
        },
        0.5f);
    ActionController::LevelLoaded.Raise(n);
}

void GameController::initLevel(const CoilLevel& level) {
    // Without a field grid stays null, which skips the camera fit and any verdict.
    if (!level.field) return;
    grid = BuildBoard(*level.field, level.snake);
}

void GameController::onMoveWasStopped() {
    // Pauses before judging; the only way back to play here is a GoOn verdict with no dialog open.
    ActionController::PauseGame.Raise(true);
    if (!grid || levelDecided_) return;
    const rules::Verdict verdict = grid->Rules().Judge();
    if (verdict.outcome == rules::Outcome::GoOn) {
        // A release that a dialog's opening caused leaves play paused under the dialog.
        if (Dialog::activeDialogs.empty()) ActionController::PauseGame.Raise(false);
        return;
    }
    if (verdict.outcome == rules::Outcome::Won) {
        Win();
        return;
    }
    const bool full = verdict.boardFull;
    // Set before LevelEnded is raised, so a handler that closes a dialog or stops a move cannot
    // resume play or trigger a second verdict.
    levelDecided_ = true;
    ActionController::LevelEnded.Raise(PlayerData::LevelNumber(), false);
    ShowPopUp(NoFreeSpaceText(full));
    ActionController::RemoveDraggedFigure.Raise();
    // Input stays paused: the failed level takes no more moves until it is reloaded.
    ComponentExtensions::Invoke(
        *this, [] { ActionController::RestartLevel.Raise(PlayerData::LevelNumber()); }, 1.5f);
}

void GameController::Win() {
    levelDecided_ = true;
    ActionController::PauseGame.Raise(true);
    // The text is picked before LevelEnded goes out and formatted after it.
    const std::string picked = PickLevelCompleteText();
    // Kept in a local because the stored number moves on below, while the pop-up must name the
    // level just won.
    const std::int32_t won = PlayerData::LevelNumber();
    ActionController::LevelEnded.Raise(won, true);
    ShowPopUp(FormatLevelCompleteText(picked, won));
    PlayerData::SetIsHint(false);
    // Stored before the scene changes, so quitting during the fade keeps the progress.
    LevelResume::Won(NextLevel(won));
    RankReporter::ReportLevel(PlayerData::LevelNumber());
    ComponentExtensions::Invoke(
        *this,
        [] {
            // At multiplier 4 the cover is full after about 0.25 s; the fader then calls
            // LoadLevel, which waits another 0.5 s, so the reload comes roughly 3.25 s after the
            // win.
            Initiate::Fade("PlayScene", {0, 0, 0, 1}, 4);
        },
        2.5f);
}

void GameController::ShowPopUp(const std::string& text) {
    if (PopUpText* popUp = PopUpText::instance.get()) popUp->Show(text, MainCameraPosition());
}

void GameController::onDialogWasOpened(const std::string&) {
    ActionController::PauseGame.Raise(true);
}

void GameController::onAllDialogsWereClosed() {
    // Pause set by a win or failure must outlast any dialog closed before the reload.
    if (levelDecided_) return;
    ActionController::PauseGame.Raise(false);
}

void GameController::LoadLevel() {
    ComponentExtensions::Invoke(
        *this, [] { SceneController::RestartScene(); }, 0.5f);
}

void GameController::OnApplicationQuit() {
    ActionController::EndGame.Raise();
}

void GameController::OnDestroy() {
    Dialog::Action_WasOpened.Remove(this, &GameController::onDialogWasOpened);
    Dialog::Action_AllWereClosed.Remove(this, &GameController::onAllDialogsWereClosed);
    ActionController::MoveWasStopped.Remove(this, &GameController::onMoveWasStopped);
}

}  // namespace inkworm
