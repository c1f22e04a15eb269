// snake_paths.hpp: the squares a bench drags the snake through: the level's solution walk, the
// whole path from the snake's start, and where to hold the pointer for one step.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "game/levels/coil_level.hpp"
#include "game/snake/snake.hpp"

namespace inkworm::bench {

// The head's way through the level: the squares its segments end on, from the tail's to the
// head's.
inline std::vector<glm::vec2> Walk(const CoilLevel& level) {
    std::vector<glm::vec2> walk;
    for (auto it = level.snake->rbegin(); it != level.snake->rend(); ++it)
        walk.emplace_back(static_cast<float>((*it)->destination.x),
                          static_cast<float>((*it)->destination.y));
    return walk;
}

// The squares the snake's end passes through from its start to the solution: the corridor
// squares from tail to head as the level starts, then the walk.
inline std::vector<glm::vec2> Path(const Snake& snake, const std::vector<glm::vec2>& walk) {
    std::vector<glm::vec2> path;
    const std::vector<Square> entries = snake.Rules().Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        path.emplace_back(static_cast<float>((*it)[0]), static_cast<float>((*it)[1]));
    path.insert(path.end(), walk.begin(), walk.end());
    return path;
}

// Where to hold the pointer so that the dragged end at `from` steps onto `to` in this frame:
// past the middle between the squares (the step's threshold), short of the next square.
inline glm::vec2 StepPoint(glm::vec2 from, glm::vec2 to) {
    return from + (to - from) * 0.6f;
}

}  // namespace inkworm::bench
