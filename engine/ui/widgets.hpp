// widgets.hpp: the user interface's elements: images, text, buttons and a one-line text field.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

// A textured or plain rectangle filling its box.
class UiImage : public UiGraphic {
  public:
    std::string texture;  // a TextureRegistry name; empty draws a plain rectangle
    // Drawn instead while the screen is wider than tall, when set (a panel whose box changes
    // shape with the orientation keeps its corners round).
    std::string landscapeTexture;
    // Keeps the texture's proportions inside the box (icons), centred.
    bool preserveAspect = false;

    void DrawUi(const UiFrame& frame, int sortingOrder, DrawSink& list) const override;
};

// Text in a box. Lines wrap at spaces to the box's width and the size shrinks (down to
// minFontSize) until the text fits the box, so a longer translation still stays inside.
// Text broken into lines at spaces and line breaks (when `wrap`) and shrunk by steps from
// `fontSize` down to `minFontSize` until every line fits `box` across and all of them fit it
// down; at the smallest size it is returned as it stands.
struct FittedText {
    std::vector<std::string> lines;
    float fontSize = 0;
};
FittedText FitText(const std::string& text, float fontSize, float minFontSize, glm::vec2 box,
                   bool wrap = true);

class UiText : public UiGraphic {
  public:
    UiText() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;  // canvas units, ascent to descent
    float minFontSize = 18;
    float align = 0.5f;  // 0 left, 0.5 centre, 1 right
    bool wrap = true;

    // The lines and size that fit `box` (canvas units).
    using Fitted = FittedText;
    Fitted Fit(glm::vec2 box) const;

    void DrawUi(const UiFrame& frame, int sortingOrder, DrawSink& list) const override;

  private:
    // The last fit, joined into lines, and what it was made from: a text that stays as it was
    // in a box of the same size is not fitted again each frame.
    struct FitMemo {
        std::string text;
        float fontSize = 0, minFontSize = 0;
        glm::vec2 box{-1, -1};
        bool wrap = false;
        std::string lines;
        float fittedSize = 0;
    };
    mutable FitMemo memo_;
};

// An estimate of the built-in font's line width (canvas units at `fontSize`), close enough to
// keep text inside its box; the renderer owns the exact metrics.
float EstimateTextWidth(std::string_view utf8, float fontSize);
// Height of one line relative to the font size.
inline constexpr float kUiLineHeight = 1.08f;

// A clickable element. A click is a press that begins on the button (it is the topmost element
// under the pointer) and a release inside its rectangle. While held with the pointer inside,
// the target image darkens and the box shrinks a little.
class Button : public Component {
  public:
    Signal<> onClick;
    bool interactable = true;
    float pressedTint = 0.8f;
    float pressedScale = 0.94f;
    // The image that darkens; the image on the button's object when left empty.
    UiGraphic* targetGraphic = nullptr;
    // What a screen reader calls the button; its texts when left empty (icon buttons set it).
    std::string accessibleName;
    // A number that names this button to assistive technology while it lives.
    int AccessId() const;

    bool IsPressed() const { return pressed_; }
    // Raises onClick as a completed press would.
    void Click() { onClick.Raise(); }

    void Update() override;
    void OnDisable() override;

  private:
    void SetFeedback(bool on);
    bool pressed_ = false;
    mutable int accessId_ = 0;
};

// A one-line text field: a press on it focuses it, a press elsewhere leaves it. While focused
// it takes typed characters, Backspace removes the last character and Enter submits.
class TextInput : public UiGraphic {
  public:
    std::string text;  // UTF-8
    std::string placeholder;
    float fontSize = 44;
    glm::vec4 textColor{0.1f, 0.1f, 0.12f, 1};
    glm::vec4 placeholderColor{0.5f, 0.5f, 0.55f, 1};
    int maxLength = 64;  // characters
    float padding = 20;  // canvas units on the left and right
    Signal<const std::string&> onChanged;
    Signal<const std::string&> onSubmit;

    bool focused = false;

    void Update() override;
    void DrawUi(const UiFrame& frame, int sortingOrder, DrawSink& list) const override;
};

// Whether a shown text field has the focus: it takes the letters, Backspace, Enter and Tab for
// itself, so no key shortcut may act on them.
bool TypingInField();
// Whether `hit` is `self` or lies below it in the hierarchy (a press on a child is a press on it).
bool IsSelfOrBelow(const SceneObject* hit, const SceneObject& self);

// Appends `c` to `out` as UTF-8; removes the last UTF-8 character of `s`.
void AppendUtf8(std::string& out, char32_t c);
void PopUtf8(std::string& s);

}  // namespace engine
