// snake_nudge.cpp: the answer to a refused move: the hub hears of it (sound, haptics and the
// screen reader hang on that event) and the moving end leans toward the square it may not
// enter and springs back; toward its own neck it does not lean, the body is there.
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

void Snake::RefuseMove(bool isHead, const rules::MoveResult& r) {
    ActionController::MoveWasRefused.Raise(isHead, r.to[0], r.to[1]);
    if (r.refusal == rules::Refusal::Neck || r.refusal == rules::Refusal::NotYet) return;
    const rules::Position& p = Rules();
    if (p.Length() == 0) return;
    const std::size_t entry = isHead ? 0 : p.Length() - 1;
    engine::SceneObject* end = EntryObject(entry);
    if (!end) return;
    StopNudge();
    const Square from = r.from;
    const glm::vec3 base{static_cast<float>(from[0]), static_cast<float>(from[1]),
                         end->position().z};
    const glm::vec3 lean{static_cast<float>(r.to[0] - from[0]) * kNudgeDistance,
                         static_cast<float>(r.to[1] - from[1]) * kNudgeDistance, 0};
    const int point = static_cast<int>(entry);
    engine::Ref<engine::SceneObject> object = end;
    engine::Ref<Snake> self = this;
    auto phase = std::make_shared<float>(0);
    // One arc out and back: the offset follows half a sine over the tween's linear progress, so
    // the end leaves its square and comes back to it exactly.
    nudge_ = engine::Tweens::To(
                 std::function<float()>([phase] { return *phase; }),
                 std::function<void(float)>([phase, object, self, base, lean, point](float t) {
                     *phase = t;
                     if (!object) return;
                     const glm::vec3 at = base + lean * std::sin(3.14159265f * t);
                     object->SetPosition(at);
                     if (self) self->SetLinePoint(point, at);
                 }),
                 1.0f, kNudgeSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(*end);
}

void Snake::StopNudge() {
    nudge_.Kill();
    nudge_ = {};
}

}  // namespace inkworm
