// layout_group.hpp: places the active children of a box in a row or a column, with spacing and
// padding, optionally sizing them to the box.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class SceneObject;

class LayoutGroup : public Component {
  public:
    LayoutGroup() : Component(DrawRole::LayoutGroup) {}
    enum class Axis { Horizontal, Vertical };
    Axis axis = Axis::Vertical;
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    // Sizes children across the axis to the box (else each keeps its own sizeDelta).
    bool controlCrossSize = true;
    // Shares the length along the axis equally among the children (else each keeps its own).
    bool expandMainSize = false;
    // Where the children sit when they do not fill the box: 0 at the start (left, top), 1 at
    // the end, along and across the axis.
    float mainAlignment = 0;
    float crossAlignment = 0.5f;

    // Writes the children's RectBox fields for a box of `size` canvas units.
    void Arrange(SceneObject& self, glm::vec2 size) const;
};

}  // namespace engine
