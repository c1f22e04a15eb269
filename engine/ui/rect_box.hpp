// rect_box.hpp: placement of a user-interface element inside its parent's rectangle (anchors,
// pivot, size and offset in canvas units), and canvas groups that fade and lock a subtree.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// Where an element ended up in the last layout: screen pixels are origin + local × scale, with
// local running over 0..size in canvas units.
struct UiFrame {
    glm::vec2 origin{0, 0};
    glm::vec2 scale{1, 1};  // pixels per canvas unit, the object scales above included
    glm::vec2 size{0, 0};   // canvas units
    float opacity = 1;
    bool blocksRaycasts = true;
    bool interactable = true;

    glm::vec2 Min() const { return origin; }
    glm::vec2 Max() const { return origin + size * scale; }
    glm::vec2 Center() const { return origin + size * scale * 0.5f; }
    glm::vec2 PixelSize() const { return size * scale; }
    bool Contains(glm::vec2 screenPoint) const {
        glm::vec2 lo = glm::min(Min(), Max()), hi = glm::max(Min(), Max());
        return screenPoint.x >= lo.x && screenPoint.y >= lo.y && screenPoint.x <= hi.x &&
               screenPoint.y <= hi.y;
    }
};

// The anchors are fractions of the parent's rectangle; with both anchors equal the element has
// a fixed size (sizeDelta), with them apart it stretches and sizeDelta is added to the span.
// The object's local position is an extra offset (canvas units) on top of anchoredPosition, so
// tweens can slide an element without touching its layout; its local scale scales about the
// pivot, children included.
class RectBox : public Component {
  public:
    RectBox() : Component(DrawRole::RectBox) {}
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 anchoredPosition{0, 0};

    // Where the element goes instead while the screen is wider than tall.
    struct Placement {
        glm::vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        glm::vec2 sizeDelta{100, 100}, anchoredPosition{0, 0};
    };
    std::optional<Placement> landscape;
    // Fills the parent less the screen's safe-area insets (meant for a canvas's direct child):
    // what is inside stays clear of a notch, rounded corners and the system's bars.
    bool safeArea = false;

    // Fills the parent, inset by `inset` canvas units on every side.
    RectBox& Stretch(float inset = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {-2 * inset, -2 * inset};
        anchoredPosition = {0, 0};
        return *this;
    }
    // A fixed size at an anchor point of the parent, the pivot on the same point of the box.
    RectBox& Pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0}) {
        anchorMin = anchorMax = pivot = anchor;
        sizeDelta = size;
        anchoredPosition = offset;
        return *this;
    }

    // The landscape form of Pin.
    RectBox& PinLandscape(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0}) {
        landscape = Placement{anchor, anchor, anchor, size, offset};
        return *this;
    }

    // The last layout's result (the frame of the last draw or hit test).
    const UiFrame& frame() const { return frame_; }
    // Visual-only extra scale (buttons shrink a little while held).
    float feedbackScale = 1;

  private:
    template <class Visitor>
    friend struct UiWalker;
    mutable UiFrame frame_;
};

// Multiplies the opacity of its subtree (a derived OpacityGroup, so world renderers below
// follow too); a group that does not block raycasts lets the pointer through to what is below,
// and a group that is not interactable keeps its buttons from reacting.
class CanvasGroup : public OpacityGroup {
  public:
    CanvasGroup() : OpacityGroup(DrawRole::CanvasGroup) {}
    bool blocksRaycasts = true;
    bool interactable = true;
};

}  // namespace engine
