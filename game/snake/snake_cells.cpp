// snake_cells.cpp: a segment's looks and moves.
#include "game/snake/snake_cells.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/sprite.hpp"

namespace inkworm {

// Animates one body segment: it swaps the picture after a scale tween, snaps the segment to whole
// squares and slides it after a leader. The completion callbacks and the routine run after the
// starting call has returned, so they hold a Ref to the segment and test it first.
float RoundHalfEven(float v) {
    // Rounds by the current floating-point mode, by default to nearest with ties to even: 2.5
    // gives 2, 3.5 gives 4.
    return std::nearbyint(v);
}

void SnakeCells::changeImage(bool shadow) {
    engine::Ref<SnakeCells> self = this;
    const glm::vec3 target = shadow ? glm::vec3(1.1f, 1.1f, 1) : glm::vec3(1, 1, 1);
    engine::Tweens::Scale(gameObject(), target, 0.05).OnComplete([self, shadow] {
        if (!self) return;
        if (auto* sprite = self->gameObject().GetComponent<engine::Sprite>())
            sprite->texture = shadow ? self->blockWithShadow : self->blockWithOutShadow;
    });
}

void SnakeCells::Move(engine::Polyline* lineRenderer, int i) {
    const glm::vec3 p = gameObject().position();
    const glm::vec3 snapped{RoundHalfEven(p.x), RoundHalfEven(p.y), 0};
    // Recorded before the slide starts, so the trail's last entry is already the destination;
    // repeated squares are not filtered out.
    movePositions.push_back(snapped);
    engine::Tweens::Move(gameObject(), snapped, 0.2);
    if (lineRenderer) lineRenderer->SetPosition(i, snapped);
}

void SnakeCells::MoveForward(glm::vec3 newPos, int i, engine::Polyline* lineRenderer) {
    engine::Ref<SnakeCells> self = this;
    engine::Tweens::Move(gameObject(), newPos, 0.35).OnComplete([self] {
        if (!self) return;
        const glm::vec3 p = self->gameObject().position();
        // The grid square changes only once the slide has ended, while MoveToStartPos sets it up
        // front.
        self->SetGridСoordinates(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    });
    if (lineRenderer) lineRenderer->SetPosition(i, newPos);
}

engine::Routine SnakeCells::MoveToStartPos(glm::vec3 newPos, int i,
                                           engine::Polyline* lineRenderer) {
    // The routine runs on the snake's object; this segment may go first.
    engine::Ref<SnakeCells> self = this;
    engine::Ref<engine::Polyline> line = lineRenderer;
    const double t0 = engine::Time::timeAsDouble();
    SetGridСoordinates(static_cast<std::int32_t>(newPos.x), static_cast<std::int32_t>(newPos.y));
    while (self && glm::distance(self->gameObject().position(), newPos) > 0.01f) {
        // The factor grows with elapsed time and applies to the distance still left: 0.4 after
        // half a second, and 1 from 1.25 s on, when the mix lands on newPos and the loop ends.
        const float factor =
            std::min(1.0f, static_cast<float>(engine::Time::timeAsDouble() - t0) * 0.8f);
        const glm::vec3 next = glm::mix(self->gameObject().position(), newPos, factor);
        self->gameObject().SetPosition(next);
        if (line) line->SetPosition(i, next);
        co_await engine::WaitFrame{};
    }
}

}  // namespace inkworm
