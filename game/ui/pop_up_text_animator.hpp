// pop_up_text_animator.hpp: the floating message's animation, played on the trigger "Show":
// the text pops in, drifts up and fades out, then hides. A new trigger restarts it.
#pragma once

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/text_label.hpp"

namespace inkworm {

class PopUpTextAnimator : public engine::Component {
  public:
    engine::SceneObject* m_target = nullptr;  // the object that moves (the text's)
    engine::TextLabel* m_label = nullptr;     // the label that fades
    float m_rise = 1.2f;                      // how far it drifts, at camera size 5
    float m_duration = 1.8f;
    bool m_hideAtEnd = true;
    // The share of the screen's width kept clear at each side; the text wraps and shrinks to
    // stay inside it at its largest.
    float m_sideMargin = 0.06f;
    // Seconds the next "Show" keeps the text hidden before it pops in, so a moment on the
    // board (a win's painted board, a failure's marks) is seen first. Used by one Show.
    float m_leadIn = 0;

    // Unknown triggers are ignored, as a designer's typo should not stop the game.
    void SetTrigger(const std::string& trigger);
    // Times "Show" was triggered; lets tests and tools see the animation was asked for.
    int ShowCount() const { return showCount_; }
    bool IsPlaying() const { return sequence_.IsActive(); }

    void Update() override;
    void OnDestroy() override;

  private:
    void PlayShow();
    // Gives the label the box that the screen leaves it (the screen can turn mid-message).
    void FitLabel();
    engine::Sequence sequence_;
    int showCount_ = 0;
};

}  // namespace inkworm
