// scene_object_extensions.hpp: moving an object along one world axis and emptying it of children.
#pragma once

#include "engine/core/scene_object.hpp"

namespace inkworm {

class SceneObjectExtensions {
  public:
    static void SetX(engine::SceneObject& object, float x);
    static void SetY(engine::SceneObject& object, float y);
    static void SetZ(engine::SceneObject& object, float z);
    // Destroys every direct child (at the end of the frame) and returns the object.
    static engine::SceneObject& ClearChilds(engine::SceneObject& object);
};

}  // namespace inkworm
