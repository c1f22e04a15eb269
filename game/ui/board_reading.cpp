// board_reading.cpp: the board's rules position read into plain values for the spoken words.
#include "game/ui/board_reading.hpp"

#include "game/board/grid.hpp"
#include "game/rules/position.hpp"

namespace inkworm {

BoardReading::Square BoardReading::At(int x, int y) const {
    // Without the check on y, a square above the top would read the next column: with 4 rows, (2,
    // 4) gives index 12, which is (3, 0).
    if (x < 0 || y < 0 || x >= columns || y >= rows) return {};
    return squares[static_cast<std::size_t>(x * rows + y)];
}

std::vector<int> BoardReading::LeftToPaint() const {
    std::vector<int> left;
    for (const Square& s : squares) {
        if (s.color <= 0 || s.painted) continue;
        // Grows only to the highest colour still unpainted, so callers must go by the size.
        // Unpainted cells of colours 1, 3 and 3 give {0, 1, 0, 2}; a finished board gives an empty
        // list.
        if (static_cast<int>(left.size()) <= s.color)
            left.resize(static_cast<std::size_t>(s.color) + 1);
        ++left[static_cast<std::size_t>(s.color)];
    }
    return left;
}

BoardReading ReadBoard(const Grid& grid) {
    BoardReading r;
    const rules::Position& p = grid.Rules();
    // The reading returned here has 0 columns, which Announcer takes as nothing to tell.
    if (p.Length() == 0 || p.Width() <= 0 || p.Height() <= 0) return r;
    r.columns = p.Width();
    r.rows = p.Height();
    r.squares.resize(static_cast<std::size_t>(r.columns) * static_cast<std::size_t>(r.rows));
    for (int x = 0; x < r.columns; ++x)
        for (int y = 0; y < r.rows; ++y) {
            const inkworm::Square s{x, y};
            r.squares[static_cast<std::size_t>(x * r.rows + y)] = {p.CellColour(s), p.Painted(s)};
        }
    const inkworm::Square head = p.Head();
    r.head = {head[0], head[1]};
    r.headColor = p.SegmentColour(0);
    // Starts behind the head, whose colour is kept in headColor.
    for (std::size_t k = 1; k < p.Length(); ++k) r.bodyColors.push_back(p.SegmentColour(k));
    return r;
}

}  // namespace inkworm
