// board_positions.hpp: real positions to judge, reached by moves through the board's rules: a
// won board, a head boxed in before the board is painted, and a painted board whose colours
// do not match.
#pragma once

#include <functional>
#include <vector>

#include "game/board/grid.hpp"
#include "game/rules/level_position.hpp"

namespace inkworm::testing {

// Walks the level's own solution walk and lets the head go.
inline bool PlayToWin(Grid& grid) {
    if (!grid.allSnakePos) return false;
    for (const Square& s : rules::SolutionWalk(*grid.allSnakePos))
        if (!grid.StepHead(Minus(s, grid.Rules().Head())).moved()) return false;
    grid.Settle();
    return grid.Rules().Judge().outcome == rules::Outcome::Won;
}

// A depth-first walk over unpainted cells until `done` holds for the position (let go).
inline bool WalkUntil(Grid& grid, const std::function<bool(const rules::Verdict&)>& done,
                      int budget = 200000) {
    std::function<bool()> dfs = [&]() -> bool {
        if (--budget < 0) return false;
        rules::Position settled = grid.Rules();
        settled.Settle();
        const rules::Verdict v = settled.Judge();
        if (v.outcome != rules::Outcome::GoOn) return done(v);
        for (const Square& d : rules::kDirections) {
            const Square to = Plus(grid.Rules().Head(), d);
            if (grid.Rules().Painted(to) || !grid.StepHead(d).moved()) continue;
            if (dfs()) return true;
            grid.Undo();
        }
        return false;
    };
    if (!dfs()) return false;
    grid.Settle();
    return true;
}

// The head boxed in with cells left unpainted (exactly `left` of them and every segment on its
// colour, unless 0).
inline bool PlayToStuck(Grid& grid, std::size_t left = 0) {
    return WalkUntil(grid, [left](const rules::Verdict& v) {
        return v.outcome == rules::Outcome::Failed && !v.boardFull &&
               (left == 0 || (v.cells.size() == left && v.segments.empty()));
    });
}

// Every cell painted, body segments on cells of another colour (exactly `wrong`, unless 0).
inline bool PlayToWrongColours(Grid& grid, std::size_t wrong = 0) {
    return WalkUntil(grid, [wrong](const rules::Verdict& v) {
        return v.outcome == rules::Outcome::Failed && v.boardFull &&
               (wrong == 0 || v.segments.size() == wrong);
    });
}

}  // namespace inkworm::testing
