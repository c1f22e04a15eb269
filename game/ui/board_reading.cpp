// board_reading.cpp: the grid and the snake read into plain values for the spoken words.
#include "game/ui/board_reading.hpp"

#include "game/board/grid.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

BoardReading::Square BoardReading::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= columns || y >= rows) return {};
    return squares[static_cast<std::size_t>(x * rows + y)];
}

std::vector<int> BoardReading::LeftToPaint() const {
    std::vector<int> left;
    for (const Square& s : squares) {
        if (s.color <= 0 || s.painted) continue;
        if (static_cast<int>(left.size()) <= s.color)
            left.resize(static_cast<std::size_t>(s.color) + 1);
        ++left[static_cast<std::size_t>(s.color)];
    }
    return left;
}

BoardReading ReadBoard(const Grid& grid) {
    BoardReading r;
    const Snake* snake = grid.snakeHead;
    if (!snake || !snake->m_gridCoordinates) return r;
    r.columns = grid.Columns;
    r.rows = grid.Rows;
    r.squares.resize(static_cast<std::size_t>(r.columns) * static_cast<std::size_t>(r.rows));
    for (int x = 0; x < r.columns; ++x)
        for (int y = 0; y < r.rows; ++y)
            if (const GridCell* c = grid.CellAt(x, y))
                r.squares[static_cast<std::size_t>(x * r.rows + y)] = {
                    c->typeNumber, c->State() == CellState::Full};
    r.head = {(*snake->m_gridCoordinates)[0], (*snake->m_gridCoordinates)[1]};
    if (snake->snakeCell) r.headColor = snake->snakeCell->typeNumber;
    for (const SnakeCells* segment : snake->snakeBodyPartList)
        r.bodyColors.push_back(segment ? segment->typeNumber : 0);
    return r;
}

}  // namespace inkworm
