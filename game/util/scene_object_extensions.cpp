// scene_object_extensions.cpp: one-axis moves in world space and clearing children.
#include "game/util/scene_object_extensions.hpp"

#include <vector>

namespace inkworm {

// Moves a scene object along one world axis by reading its position, replacing one coordinate and
// writing the whole vector back, and passes its direct children to Destroy.
void SceneObjectExtensions::SetX(engine::SceneObject& o, float x) {
    glm::vec3 p = o.position();
    o.SetPosition({x, p.y, p.z});
}
void SceneObjectExtensions::SetY(engine::SceneObject& o, float y) {
    glm::vec3 p = o.position();
    o.SetPosition({p.x, y, p.z});
}
void SceneObjectExtensions::SetZ(engine::SceneObject& o, float z) {
    glm::vec3 p = o.position();
    o.SetPosition({p.x, p.y, z});
}

engine::SceneObject& SceneObjectExtensions::ClearChilds(engine::SceneObject& object) {
    // The loop runs over a copy, so it holds even if Destroy changes the object's child list.
    std::vector<engine::SceneObject*> children = object.children();
    for (engine::SceneObject* child : children) engine::Destroy(child);
    return object;
}

}  // namespace inkworm
