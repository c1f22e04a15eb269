// hand.hpp: the pointing hand that shows a gesture over the board: a tap that slides one
// cell to the right, and a tap-and-hold with a pulsing ring. Both loop until StopAll.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/sprite.hpp"

namespace inkworm {

class Hand : public engine::Component {
  public:
    // The two pictures live on child objects, so their scales animate apart from the move.
    engine::Ref<engine::Sprite> mHand;
    engine::Ref<engine::Sprite> mRing;

    // Where every demonstration begins and ends: the hand object's world position when the
    // component is created.
    glm::vec3 startPosition{0, 0, 0};
    glm::vec3 endPositon{0, 0, 0};

    engine::Sequence tapSequence;
    engine::Sequence tapAndHoldSequence;

    void Awake() override;

    // Presses at `pressingPoint` (world units) and slides one unit right, 2.801 s a loop.
    // `tapAction` is accepted for callers that want one; the loop never ends, so it is never
    // called.
    void StartTap(const std::function<void()>& tapAction, glm::vec3 pressingPoint);
    // Presses and holds at `pressingPoint` while the ring pulses, 3.9 s a loop; the two
    // actions run when the hold begins and ends, in every loop.
    void StartTapAndHold(std::function<void()> startHoldingAction,
                         std::function<void()> endHoldingAction, glm::vec3 pressingPoint);
    // Kills both demonstrations where they stand and puts the hand back at rest. Opacity and
    // scale stay as the kill left them; the caller hides the hand.
    void StopAll();

  private:
    bool HasSprites() const;
    engine::Tween FadeTo(const engine::Ref<engine::Sprite>& sprite, float alpha, double seconds);
    engine::Tween ScaleTo(const engine::Ref<engine::Sprite>& sprite, glm::vec3 scale,
                          double seconds);
};

}  // namespace inkworm
