// action_controller.cpp: clearing the hub before a scene load.
#include "game/events/action_controller.hpp"

namespace inkworm {

// Gives each event named here a fresh list with just the no-op handler, so subscriptions made
// before this call are lost and the next scene's objects must subscribe after it. A raise already
// running still finishes on its own snapshot.
void ActionController::Clear() {
    Action_ButtonClick.Reset();
    ChangeSoundsState.Reset();
    TutorialStarted.Reset();
    ShowHint.Reset();
    StartGame.Reset();
    EndGame.Reset();
    LoadLevel.Reset();
    LevelLoaded.Reset();
    LevelEnded.Reset();
    MoveWasStopped.Reset();
    changeGrid.Reset();
    PlayersInfoChanged.Reset();
    ButtonUp.Reset();
    CellsToGrid.Reset();
    MenuRateClick.Reset();
    MenuShareClick.Reset();
    RateUsDialogRateClick.Reset();
    RateUsDialogLaterClick.Reset();
    RestartLevel.Reset();
    RestartClick.Reset();
    PauseGame.Reset();
    RemoveDraggedFigure.Reset();
    FigureWasPuttedDown.Reset();
    MoveWasRefused.Reset();
    SnakeWasGrabbed.Reset();
    TailWasMoved.Reset();
}

}  // namespace inkworm
