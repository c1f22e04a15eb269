// board_reading.hpp: the position as the screen reader tells it, read as plain values: the
// board's squares (colour, painted), the head's square and the snake's colours. The one place
// that reads the board's rules position for the spoken words.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace inkworm {

class Grid;

struct BoardReading {
    struct Square {
        int color = 0;  // 0: no board cell (outside, a wall or the snake's corridor)
        bool painted = false;
    };
    int columns = 0, rows = 0;
    glm::ivec2 head{0, 0};
    int headColor = 0;
    std::vector<int> bodyColors;  // from the segment behind the head to the tail
    std::vector<Square> squares;  // x * rows + y

    // The square at (x, y); outside the board, a square with no cell.
    Square At(int x, int y) const;
    // Board cells left to paint, by colour number (index 0 unused).
    std::vector<int> LeftToPaint() const;
};

// What the grid and its snake hold now; all empty without a snake.
BoardReading ReadBoard(const Grid& grid);

}  // namespace inkworm
