// pop_up_text.cpp: placing and triggering the floating message; the item's own tween sequence.
#include "game/ui/pop_up_text.hpp"

#include <functional>

#include "engine/services/accessibility.hpp"

namespace inkworm {

// Shows short floating messages in two ways. PopUpText is the shared one: Awake claims the static
// instance, enabling hides the label, and Show sets the text, moves the object, triggers the
// animator and announces the words. PopUpTextItem needs no animator; it builds its own tween
// sequence and destroys its object when that completes.
void PopUpText::Awake() {
    if (instance && instance.get() != this) {
        // A scene keeps one message component; the later one goes.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void PopUpText::OnEnable() {
    if (mText) mText->gameObject().SetActive(false);
}

void PopUpText::Show(const std::string& text, glm::vec2 _position) {
    gameObject().SetLocalScale({1, 1, 1});
    if (mText) {
        mText->gameObject().SetActive(true);
        mText->text = text;
    }
    // The depth is kept; only x and y follow the caller's point.
    const float z = gameObject().position().z;
    gameObject().SetPosition({_position.x, _position.y, z});
    // The animator measures its label's text while handling the trigger, so the text has to be set
    // by now.
    if (mAnimator) mAnimator->SetTrigger("Show");
    // What floats up is what a screen reader reads (the verdicts of a level among it).
    std::string spoken = text;
    for (char& c : spoken)
        if (c == '\n') c = ' ';
    engine::Accessibility::Announce(spoken);
}

void PopUpText::Show(const std::string& text, engine::SceneObject& _transform) {
    gameObject().SetParent(&_transform, true);
    const glm::vec3 p = _transform.position();
    Show(text, glm::vec2(p.x, p.y));
}

void PopUpTextItem::Show(const std::string& text, int textSize) {
    if (mText) mText->fontSize = static_cast<float>(textSize);
    Show(text);
}

void PopUpTextItem::Show(const std::string& text) {
    if (mText) mText->text = text;
    // Without this, an earlier sequence would reach its completion and destroy the object under
    // the new message.
    sequence_.Kill();
    sequence_ = engine::Tweens::NewSequence();
    if (engine::OpacityGroup* group = canvasGroup) {
        auto fadeTo = [group](float end, double seconds) {
            return engine::Tweens::To(
                       std::function<float()>([group] { return group->alpha; }),
                       std::function<void(float)>([group](float a) { group->alpha = a; }), end,
                       seconds)
                .SetTarget(*group);
        };
        // The steps add up to 0.25 + 1 + 0.25 = 1.5 seconds, the length of the rise inserted
        // beside them.
        sequence_.Append(fadeTo(1, 0.25));
        sequence_.AppendInterval(1);
        sequence_.Append(fadeTo(0, 0.25));
    } else {
        // With nothing to fade, the wait still gives the sequence its 1.5 seconds, even when
        // reduced motion leaves out the rise.
        sequence_.AppendInterval(1.5);
    }
    if (!engine::Accessibility::ReducedMotion())
        sequence_.Insert(0,
                         engine::Tweens::LocalMove(gameObject(), {0, 100, 0}, 1.5).SetRelative());
    sequence_.SetTarget(gameObject());
    engine::SceneObject* self = &gameObject();
    sequence_.OnComplete([self] { engine::Destroy(self); });
}

void PopUpTextItem::OnDestroy() {
    // The tweens and the completion hold plain pointers to the object and its group, so they must
    // not outlive it.
    sequence_.Kill();
}

}  // namespace inkworm
