// focus.hpp: keyboard focus over the user interface's buttons. Tab and Shift+Tab walk the
// buttons a pointer could press now (a dialog's dim puts what lies under it out of reach),
// Enter, Space and a game pad's A press the focused one, and a ring marks it. The reachable
// buttons are also what assistive technology is told about (Accessibility::SetControls), and
// presses and focus moves that come back from it land here.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Button;

class UiFocus : public Renderer {
  public:
    glm::vec4 ringColor{1.0f, 0.78f, 0.1f, 1};
    float ringWidth = 6;  // canvas units of the button's own canvas
    float ringGap = 6;    // between the button's edge and the ring
    int sortingOrder = 30000;

    // The buttons a press could reach now, in reading order: top to bottom, then left to right.
    static std::vector<Button*> Reachable();
    // What a screen reader says for the button: its accessible name, else its texts.
    static std::string LabelOf(const Button& button);

    Button* focused() const;
    // Focuses `button` (nullptr clears the focus and hides the ring).
    void Focus(Button* button);
    // Moves to the next (or previous) reachable button, wrapping around.
    void Next(bool backward = false);

    void Update() override;
    void Draw(const DrawContext& context, DrawSink& list) const override;

  private:
    Ref<Button> focused_;
    std::vector<Ref<Button>> lastReachable_;
    // The player is on keys or a pad: a new layer of buttons (a dialog opening or closing)
    // takes the focus to its first button, so a pad alone can answer a dialog.
    bool keyboardMode_ = false;
};

}  // namespace engine
