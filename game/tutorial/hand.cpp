// hand.cpp: the hand's two demonstrations as looping tween sequences.
#include "game/tutorial/hand.hpp"

#include "engine/core/log.hpp"
#include "game/util/sprite_extensions.hpp"

namespace inkworm {

// Until this has run, startPosition is still the origin, and both loops and StopAll would send the
// hand there.
void Hand::Awake() {
    startPosition = transform().position();
}

// Both start methods check this first, because FadeTo and ScaleTo dereference the sprite they are
// given.
bool Hand::HasSprites() const {
    if (mHand && mRing) return true;
    engine::Log::Error("Hand '" + gameObject().name() + "' has no hand or ring sprite");
    return false;
}

engine::Tween Hand::FadeTo(const engine::Ref<engine::Sprite>& sprite, float alpha, double seconds) {
    // The two lambdas keep their own copy of the reference, since the tween calls them long after
    // this method has returned. An empty reference reads as opacity 0.
    auto get = [s = sprite] { return s ? s->alpha() : 0.0f; };
    auto set = [s = sprite](float a) { SpriteExtensions::SetAlpha(s.get(), a); };
    return engine::Tweens::To(std::function<float()>(get), std::function<void(float)>(set), alpha,
                              seconds)
        .SetTarget(*sprite);
}

engine::Tween Hand::ScaleTo(const engine::Ref<engine::Sprite>& sprite, glm::vec3 scale,
                            double seconds) {
    return engine::Tweens::Scale(sprite->gameObject(), scale, seconds);
}

void Hand::StartTap(const std::function<void()>& tapAction, glm::vec3 pressingPoint) {
    (void)tapAction;
    if (!HasSprites()) return;
    endPositon = pressingPoint + glm::vec3(1, 0, 0);

    // These are the values the first pass starts from. The loop's 0.001 s steps bring the hand's
    // opacity and scale and the ring's opacity back to them.
    SpriteExtensions::SetAlpha(mHand.get(), 0);
    SpriteExtensions::SetAlpha(mRing.get(), 0);
    mHand->gameObject().SetLocalScale({1.5f, 1.5f, 1});
    mRing->gameObject().SetLocalScale({1, 1, 1});

    engine::SceneObject& self = gameObject();
    tapSequence = engine::Tweens::NewSequence();
    // Append starts a step after the one before, Join runs it alongside. The hand arrives in 0.6 s
    // while it fades in and shrinks, the ring shows in 0.1 s and the slide takes 0.6 s. The 0.001
    // s reset then hides the hand at its start for the 1.5 s wait: 0.6 + 0.1 + 0.6 + 0.001 + 1.5 =
    // 2.801 s.
    tapSequence.Append(engine::Tweens::Move(self, pressingPoint, 0.6))
        .Join(FadeTo(mHand, 1, 0.6))
        .Join(ScaleTo(mHand, {0.5f, 0.5f, 0.5f}, 0.6))
        .Append(FadeTo(mRing, 1, 0.1))
        .Join(ScaleTo(mRing, {0.7f, 0.7f, 0.7f}, 0.1))
        .Append(engine::Tweens::Move(self, endPositon, 0.6))
        .Append(engine::Tweens::Move(self, startPosition, 0.001))
        .Join(FadeTo(mHand, 0, 0.001))
        .Join(ScaleTo(mHand, {1.5f, 1.5f, 1}, 0.001))
        .Join(FadeTo(mRing, 0, 0.001))
        .AppendInterval(1.5)
        .SetTarget(self)
        .SetLoops(-1, engine::LoopMode::Restart);
}

void Hand::StartTapAndHold(std::function<void()> startHoldingAction,
                           std::function<void()> endHoldingAction, glm::vec3 pressingPoint) {
    if (!HasSprites()) return;
    SpriteExtensions::SetAlpha(mHand.get(), 0);
    SpriteExtensions::SetAlpha(mRing.get(), 0);
    mHand->gameObject().SetLocalScale({1, 1, 1});
    mRing->gameObject().SetLocalScale({1, 1, 1});
    engine::SceneObject& self = gameObject();
    self.SetPosition(startPosition);

    // The loop count goes on before the pulse joins the main sequence, which sizes its
    // timeline from the steps' whole lengths.
    engine::Sequence ringPulse = engine::Tweens::NewSequence();
    // One pulse is 0.1 s to appear and 0.4 s to grow and fade, so three take 1.5 s, as long as the
    // press below.
    ringPulse.Append(FadeTo(mRing, 1, 0.1))
        .Append(ScaleTo(mRing, {2, 2, 2}, 0.4))
        .Join(FadeTo(mRing, 0, 0.4))
        .SetLoops(3, engine::LoopMode::Restart);

    // An empty action is skipped rather than thrown from inside the tween step.
    auto safe = [](std::function<void()> action) {
        // The closure owns its action, because the sequence calls it in every loop, after the
        // method's parameters are gone.
        return [action = std::move(action)] {
            if (action) action();
        };
    };
    engine::Sequence press = engine::Tweens::NewSequence();
    // 0.2 + 1.1 + 0.2 = 1.5 s, so the hand lets go just as the third pulse ends. Change one length
    // and the other must follow.
    press.Append(ScaleTo(mHand, {0.7f, 0.7f, 0.7f}, 0.2))
        .AppendCallback(safe(std::move(startHoldingAction)))
        .AppendInterval(1.1)
        .AppendCallback(safe(std::move(endHoldingAction)))
        .Append(ScaleTo(mHand, {1, 1, 1}, 0.2));

    tapAndHoldSequence = engine::Tweens::NewSequence();
    // After the 0.6 s approach, the pulse and the press share the next 1.5 s, so the hold begins
    // at 0.8 s and ends at 1.9 s of each loop.
    tapAndHoldSequence.Append(engine::Tweens::Move(self, pressingPoint, 0.6))
        .Join(FadeTo(mHand, 1, 0.6))
        .Append(ringPulse)
        .Join(press)
        .Append(engine::Tweens::Move(self, startPosition, 0.3))
        .Join(FadeTo(mHand, 0, 0.3))
        .AppendInterval(1.5)
        .SetTarget(self)
        .SetLoops(-1, engine::LoopMode::Restart);
}

// The kills come before the position is written, so that no running move can overwrite it.
void Hand::StopAll() {
    tapSequence.Kill();
    tapAndHoldSequence.Kill();
    transform().SetPosition(startPosition);
}

}  // namespace inkworm
