// snake_builder.cpp: building the snake of a level onto its board.
#include "game/snake/snake_builder.hpp"

#include <string>

#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/render/polyline.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_builder.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

// The board comes first because BuildSnake reads the start position from the grid that GetGrid
// returns. BuildSnake's own result is dropped, so the grid is returned even when no snake was
// built on it.
Grid* BuildBoard(const Field& field, const std::shared_ptr<LocationList>& snake) {
    GridBuilder builder;
    Grid* grid = builder.GetGrid(field, snake);
    if (grid) BuildSnake(*grid, field);
    return grid;
}

// Walks the start position from the head (entry 0) to the tail. The head's pass creates the Snake
// component that the later passes append to, so the order matters. An empty position gives
// nullptr; a template or segment that cannot be had ends the walk early and returns nullptr at the
// head, or the part built so far after it.
Snake* BuildSnake(Grid& grid, const Field& field) {
    const rules::Position& start = grid.Rules();
    const std::size_t n = start.Length();
    if (n == 0) return nullptr;
    engine::SceneObject* container = engine::FindObject("SnakeCells");
    engine::Polyline* snakeLine = container ? container->GetComponent<engine::Polyline>() : nullptr;
    if (grid.lineRenderer) grid.lineRenderer->SetPositionCount(static_cast<int>(n));
    Snake* snake = nullptr;
    for (std::size_t k = 0; k < n; ++k) {
        const Square s = start.Entry(k);
        const glm::vec3 at{static_cast<float>(s[0]) + grid.offset.x,
                           static_cast<float>(s[1]) + grid.offset.y, 0};
        if (grid.lineRenderer) grid.lineRenderer->SetPosition(static_cast<int>(k), at);
        const std::string name = "Snake_" + std::to_string(s[0]) + "_" + std::to_string(s[1]);
        // The template number is the field's value less 10, so a square holding 12 takes
        // "Snake_2".
        engine::SceneObject* object = engine::Templates::Instantiate(
            "Snake_" + std::to_string(field[s[0]][s[1]] - 10), at, container);
        if (!object) return snake;
        object->SetName(name);
        grid.createTile({s[0], s[1], 0});
        auto* segment = object->GetComponent<SnakeCells>();
        if (!segment) return snake;
        segment->SetGridCoordinates(s[0], s[1]);
        if (k == 0) {
            segment->isSnakeHead = true;
            segment->SetState(CellState::Empty);
            // The head's starting square is a cell of the board: the head segment stands for it.
            grid.cells[static_cast<std::size_t>(s[0])][static_cast<std::size_t>(s[1])] = segment;
            snake = &object->AddComponent<Snake>();
            grid.snakeHead = snake;
            snake->grid = &grid;
            snake->lineRenderer = snakeLine;
            if (snakeLine) snakeLine->SetPositionCount(static_cast<int>(n));
            snake->snakeCell = segment;
            object->SetName("SnakeHead");
            if (engine::SceneObject* mark = engine::Templates::Instantiate("Head", at, object))
                mark->SetRotation(0);
        } else {
            // Checked only for k above 0, so a snake of one entry gets the head's mark and no tail
            // mark.
            if (k == n - 1) {
                segment->isSnakeTail = true;
                if (engine::SceneObject* mark = engine::Templates::Instantiate("Tail", at, object))
                    mark->SetRotation(0);
            }
            segment->SetState(CellState::Full);
            // Appending in walk order keeps entry k at index k - 1, which Snake::EntryObject
            // counts on.
            snake->snakeBodyPartList.push_back(segment);
        }
        // SetLinePoint ignores an index beyond the line's point count, so the head's pass has to
        // size the line to n first.
        snake->SetLinePoint(static_cast<int>(k), at);
    }
    return snake;
}

}  // namespace inkworm
