// pop_up_text_animator.hpp: the floating message's animation, played on the trigger "Show":
// the text pops in, drifts up and fades out, then hides. A new trigger restarts it. While it
// plays it keeps the message in the free room beside the board, clear of every cell and of the
// screen's buttons, sized in the screens' own units.
#pragma once

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/text_label.hpp"

namespace inkworm {

class PopUpTextAnimator : public engine::Component {
  public:
    engine::SceneObject* mTarget = nullptr;  // the object that moves (the text's)
    engine::TextLabel* mLabel = nullptr;     // the label that fades
    float mRise = 1.2f;                      // how far it drifts at most, at camera size 5
    float duration = 1.8f;
    bool hideAtEnd = true;
    // The share of the screen's short side kept clear at its edges and around the board.
    float sideMargin = 0.03f;
    // The text's size and the least it shrinks to, in the screens' canvas units (a third of a
    // CSS pixel each on the narrowest phones, so the least is still 12 pixels there).
    float fontUnits = 64;
    float minFontUnits = 38;
    // Seconds the next "Show" keeps the text hidden before it pops in, so a moment on the
    // board (a win's painted board, a failure's marks) is seen first. Used by one Show.
    float leadIn = 0;

    // Unknown triggers are ignored, as a designer's typo should not stop the game.
    void SetTrigger(const std::string& trigger);
    // Times "Show" was triggered; lets tests and tools see the animation was asked for.
    int ShowCount() const { return showCount_; }
    bool IsPlaying() const { return sequence_.IsActive(); }

    void Update() override;
    void OnDestroy() override;

  private:
    void PlayShow();
    // Puts the message in the room beside the board and gives the label its size and box
    // there (the screen can turn mid-message); false, and the old place, when there is no
    // board or no room, as in a scene without one.
    bool Place();
    // Without a board: centred where it was shown, across the screen inside the margins.
    void FitAcross();
    engine::Sequence sequence_;
    int showCount_ = 0;
    float rise_ = 0;        // world units the text drifts in this message, within its room
    float lineHeight_ = 0;  // world units a line of the placed message takes
};

}  // namespace inkworm
