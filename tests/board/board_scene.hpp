// board_scene.hpp: a headless board scene for scenario tests: small hand-drawn levels, pointer
// gestures in world units, and a state dump for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/levels/coil_level.hpp"
#include "game/scenes/level_setup.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm::testing {

// Rows from the top (highest y) down. '.' no cell, '1'..'9' a board cell of that colour,
// 'a'..'i' a snake square of colour 1..9. The snake lists its squares head first.
inline std::shared_ptr<CoilLevel> LevelFromRows(const std::vector<std::string>& rows,
                                                const std::vector<Vec2i>& snake, int number = 100) {
    auto level = std::make_shared<CoilLevel>(number);
    const auto height = static_cast<std::int32_t>(rows.size());
    // The width comes from the first row, so there must be at least one row and no later row may
    // be shorter than the first.
    const auto width = static_cast<std::int32_t>(rows.front().size());
    level->field = std::make_shared<Field>(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            // The row index is flipped because y grows upward while the strings run downward. With
            // rows {"1", "c"}, y = 0 reads "c" and stores 13, and y = 1 reads "1" and stores 1.
            // Snake squares are stored as 10 plus their colour, so 'a' to 'i' become 11 to 19.
            const char c =
                rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
            (*level->field)[x][y] = c >= '1' && c <= '9'   ? c - '0'
                                    : c >= 'a' && c <= 'i' ? 10 + (c - 'a' + 1)
                                                           : 0;
        }
    // The list alone sets the order of the snake. It is not checked against the letters in the
    // rows, so the caller has to keep the two in agreement.
    level->snake = std::make_shared<LocationList>();
    for (Vec2i v : snake) level->snake->push_back(std::make_shared<Location>(v));
    return level;
}

// A 4 x 3 playground: two board rows over a corridor holding a four-segment snake whose head
// at (0, 0) enters the board upward.
inline std::shared_ptr<CoilLevel> Playground() {
    return LevelFromRows({"1111", "1111", "aaaa"}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
}

// Construct it, call Build() once, then drive the snake with Press, Walk and Release. Each gesture
// call runs at least one frame per pointer change, so its effect can be checked straight
// afterwards. The position and state helpers dereference `grid` and `snake` and so need a
// successful Build().
class BoardScene {
  public:
    BoardScene() {
        RegisterGame();
        RegisterBoardScene();
        ActionController::Clear();
        h.engine.LoadSceneNow(kBoardSceneName);
    }

    // A failed ASSERT leaves only this function, not the calling test, so `grid` or `snake` may
    // still be null afterwards. The closing step gives the new objects a frame before the test
    // looks at them.
    void Build(std::shared_ptr<CoilLevel> l) {
        level = std::move(l);
        grid = BuildLevelIntoScene(*level);
        ASSERT_NE(grid, nullptr);
        snake = grid->snakeHead;
        ASSERT_NE(snake, nullptr);
        h.Step();
    }

    glm::vec2 ToScreen(glm::vec2 world) const {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint({world, 0}));
    }
    void Press(glm::vec2 world) {
        // Remembered in world units, because Walk() measures its next step from here.
        pointer = world;
        h.platform.Press(ToScreen(world));
        h.Step();
    }
    void MoveTo(glm::vec2 world) {
        pointer = world;
        h.platform.MoveTo(ToScreen(world));
        h.Step();
    }
    // Through every point in steps of at most 0.2 units, one frame each.
    void Walk(const std::vector<glm::vec2>& points) {
        // Each step is cut to 0.2 units, and the last one lands on the target itself so that
        // rounding cannot add up. Going 0.5 units up from (0, 0) visits y = 0.2, 0.4 and 0.5 in
        // three frames. A target closer than 0.0001 units is taken as reached and gets no frame.
        for (glm::vec2 target : points)
            for (float left = glm::distance(pointer, target); left > 1e-4f;
                 left = glm::distance(pointer, target))
                MoveTo(left <= 0.2f ? target : pointer + (target - pointer) * (0.2f / left));
    }
    void Release() {
        h.platform.Release();
        h.Step();
    }
    // Only lets frames pass so that motion can finish. It is not Grid::Settle(), which paints the
    // square under the head.
    void Settle(int frames = 20) { h.Frames(frames); }

    glm::vec2 HeadPos() const { return glm::vec2(snake->gameObject().position()); }
    // The list leaves out the head, so index 0 is the first segment behind it. An index past the
    // end throws.
    glm::vec2 SegmentPos(std::size_t i) const {
        return glm::vec2(snake->snakeBodyPartList.at(i)->gameObject().position());
    }
    // Needs at least one body segment: for a snake of a single square the list is empty and back()
    // is undefined.
    glm::vec2 TailPos() const {
        return glm::vec2(snake->snakeBodyPartList.back()->gameObject().position());
    }
    // Entries count back from the head: entry 0 is the square the head is on.
    Square Entry(std::size_t k) const { return grid->Rules().Entry(k); }

    int PaintedCount() const {
        int n = 0;
        for (std::int32_t x = 0; x < grid->columns; ++x)
            for (std::int32_t y = 0; y < grid->rows; ++y)
                if (const GridCell* c = grid->CellAt(x, y); c && c->State() == CellState::Full) ++n;
        return n;
    }

    // Level, frame, entries, segment positions and painted squares, for failure messages.
    std::string State() const {
        std::ostringstream out;
        // The level may be null here, but the grid and snake below may not.
        out << "level " << (level ? level->number : 0) << " frame " << engine::Time::frameCount()
            << "; entries";
        for (const Square& e : grid->Rules().Entries()) out << ' ' << SquareText(e);
        out << "; head at (" << HeadPos().x << "," << HeadPos().y << "); segments";
        for (const SnakeCells* s : snake->snakeBodyPartList)
            out << " (" << s->gameObject().position().x << "," << s->gameObject().position().y
                << ")";
        out << "; painted";
        for (std::int32_t x = 0; x < grid->columns; ++x)
            for (std::int32_t y = 0; y < grid->rows; ++y)
                if (const GridCell* c = grid->CellAt(x, y); c && c->State() == CellState::Full)
                    out << ' ' << SquareText({x, y});
        return out.str();
    }

    engine::HeadlessEngine h;
    std::shared_ptr<CoilLevel> level;
    // Both pointers are borrowed from the scene and stay null until Build() sets them.
    Grid* grid = nullptr;
    Snake* snake = nullptr;
    glm::vec2 pointer{0, 0};
};

// The tolerance holds for each axis separately, not for the distance. Pass State() as `state` so a
// failure shows the whole board.
inline void Near(glm::vec2 actual, glm::vec2 expected, const std::string& state,
                 float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << state;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << state;
}

}  // namespace inkworm::testing
