// verdict.cpp: judging a position once the head is let go: go on while a free cell lies beside
// the head; otherwise won when every cell is painted and every body segment rests on a cell of
// its own colour, failed when not.
#include "game/rules/position.hpp"

namespace inkworm::rules {

Verdict Position::Judge() const {
    Verdict v;
    if (path_.empty()) return v;  // no snake: nothing to judge
    // A neighbour is closed outside the array, without a cell, painted, or under the snake.
    for (const Square& d : kDirections) {
        const Square n = Plus(Head(), d);
        if (HasCell(n) && !Painted(n) && EntryAt(n) < 0) v.cells.push_back(n);
    }
    v.boardFull = paintedCount_ == cellCount_;
    if (!v.cells.empty()) return v;
    for (std::size_t k = 1; k < Length(); ++k)
        if (CellColour(Entry(k)) != SegmentColour(k)) v.segments.push_back(k);
    if (v.boardFull && v.segments.empty()) {
        v.outcome = Outcome::Won;
        return v;
    }
    v.outcome = Outcome::Failed;
    for (const Square& c : Cells())
        if (!Painted(c)) v.cells.push_back(c);
    return v;
}

}  // namespace inkworm::rules
