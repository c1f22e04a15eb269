// hint_starter.cpp: the guard around starting the hint routine.
#include "game/snake/hint_starter.hpp"

#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/hint_playback.hpp"

namespace inkworm {

void HintStarter::Awake() {
    hubSubscriptions_.push_back(
        ActionController::HintEnded.Subscribe(this, &HintStarter::OnHintEnded));
}

void HintStarter::OnDestroy() {}

bool HintStarter::CanStart(const Grid& grid) {
    if (!grid.snakeHead || grid.Rules().Length() == 0) return false;
    const HintStarter* starter = grid.GetComponent<HintStarter>();
    // A grid with no starter yet has no hint running, so the snake checks alone decide.
    return !starter || !starter->hintRunning;
}

bool HintStarter::TryStart(Grid& grid) {
    if (!CanStart(grid)) return false;
    HintStarter* starter = grid.GetComponent<HintStarter>();
    if (!starter) starter = &grid.gameObject().AddComponent<HintStarter>();
    // Set before the routine starts, so a second request during its opening 0.8 s wait is refused.
    starter->hintRunning = true;
    // Counted before the call, so the first hint passes 1; with 8 entries the third shows at most
    // 2 * 3 = 6 squares ahead.
    ++starter->hintsShown;
    grid.StartRoutine(HintPlayback(&grid, starter->hintsShown));
    return true;
}

}  // namespace inkworm
