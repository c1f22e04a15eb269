// hint_starter.cpp: the guard around starting the hint routine.
#include "game/board/hint_starter.hpp"

#include "game/board/grid.hpp"
#include "game/snake/snake.hpp"

namespace inkworm {

bool HintStarter::CanStart(const Grid& grid) {
    // The head's trail gets its first entry when the head leaves its starting square, so an empty
    // trail means no step yet.
    if (!grid.snakeHead || !grid.snakeHead->movePositions.empty()) return false;
    const HintStarter* starter = grid.GetComponent<HintStarter>();
    return !starter || !starter->hintStarted;
}

bool HintStarter::TryStart(Grid& grid) {
    if (!CanStart(grid)) return false;
    HintStarter* starter = grid.GetComponent<HintStarter>();
    if (!starter) starter = &grid.gameObject().AddComponent<HintStarter>();
    // Set before the routine starts: the hint waits before its first hop, and during that wait the
    // trail is still empty and would let a second start through.
    starter->hintStarted = true;
    grid.StartRoutine(grid.ShowHint());
    return true;
}

}  // namespace inkworm
