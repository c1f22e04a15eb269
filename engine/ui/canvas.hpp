// canvas.hpp: the root of a screen-space user interface. It lays out the elements below it
// against a reference resolution scaled to fit the screen, draws them into the overlay and
// answers which element is under a screen point.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/render/renderer.hpp"
#include "engine/ui/rect_box.hpp"

namespace engine {

class Canvas : public Renderer {
  public:
    // The layout is written for this size; it is scaled uniformly so that all of it fits the
    // screen, and the extra length on the other axis goes to stretched elements.
    glm::vec2 referenceResolution{1080, 1920};
    // On a screen of the other orientation the reference turns with it (1920 x 1080 for a
    // landscape screen), so the layout keeps its size when the phone turns.
    bool followOrientation = true;
    // Higher canvases draw above and are hit first.
    int sortOrder = 0;

    // Pixels per canvas unit, and the screen in canvas units.
    float ScaleFactor() const;
    glm::vec2 Size() const;

    void Draw(const DrawContext& context, DrawSink& list) const override;

    // Lays the elements out and calls `visit` for each active object below the canvas, in draw
    // order (parents before children, earlier siblings first), with its frame.
    void Walk(const std::function<void(SceneObject&, const UiFrame&)>& visit,
              float opacity = 1) const;

  private:
    UiFrame RootFrame(float opacity) const;
};

// A drawable user-interface element (image, text, text field).
class UiGraphic : public Component {
  public:
    UiGraphic() : Component(DrawRole::UiGraphic) {}
    glm::vec4 color{1, 1, 1, 1};
    // Whether the element catches the pointer.
    bool raycastTarget = true;
    // Set by a button while it is held; multiplies the colour's RGB.
    float feedbackTint = 1;

    virtual void DrawUi(const UiFrame& frame, int sortingOrder, DrawSink& list) const = 0;

  protected:
    glm::vec4 FinalColor(const UiFrame& frame) const {
        return {color.r * feedbackTint, color.g * feedbackTint, color.b * feedbackTint,
                color.a * frame.opacity};
    }
};

}  // namespace engine
