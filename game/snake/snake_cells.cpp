// snake_cells.cpp: a segment's looks and moves.
#include "game/snake/snake_cells.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/sprite.hpp"

namespace inkworm {

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
float RoundHalfEven(float v) {
    return std::nearbyint(v);
}

// The texture changes only once the 0.05 s scaling completes, so the callback checks that the
// segment still exists by then.
void SnakeCells::changeImage(bool shadow) {
    engine::Ref<SnakeCells> self = this;
    const glm::vec3 target = shadow ? glm::vec3(1.1f, 1.1f, 1) : glm::vec3(1, 1, 1);
    engine::Tweens::Scale(gameObject(), target, 0.05).OnComplete([self, shadow] {
        if (!self) return;
        if (auto* sprite = self->gameObject().GetComponent<engine::Sprite>())
            sprite->texture = shadow ? self->blockWithShadow : self->blockWithOutShadow;
    });
}

// Rounds wherever the object is now, even in mid-slide: x = 2.6 is recorded as 3.
void SnakeCells::Move(engine::Polyline* lineRenderer, int i) {
    const glm::vec3 p = gameObject().position();
    SnapTo({static_cast<std::int32_t>(RoundHalfEven(p.x)),
            static_cast<std::int32_t>(RoundHalfEven(p.y))},
           lineRenderer, i);
}

// The history and the line's point take the new square at once, while the object needs 0.2 s to
// reach it.
void SnakeCells::SnapTo(const Square& square, engine::Polyline* lineRenderer, int i) {
    const glm::vec3 snapped{static_cast<float>(square[0]), static_cast<float>(square[1]), 0};
    movePositions.push_back(snapped);
    engine::Tweens::Move(gameObject(), snapped, 0.2);
    if (lineRenderer) lineRenderer->SetPosition(i, snapped);
}

}  // namespace inkworm
