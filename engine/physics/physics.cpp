// physics.cpp: box colliders, the 2D ray cast and bodies.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/body2d.hpp"
#include "engine/physics/box_collider.hpp"

namespace engine {
namespace {
// Holds raw, non-owning pointers in the order the colliders awoke; the list is built on the first
// call.
std::vector<BoxCollider2D*>& Colliders() {
    static std::vector<BoxCollider2D*> all;
    return all;
}
}  // namespace

void BoxCollider2D::Awake() {
    // The flag keeps a second Awake from listing the collider twice.
    if (!registered_) Colliders().push_back(this);
    registered_ = true;
}
void BoxCollider2D::OnDestroy() {
    auto& all = Colliders();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered_ = false;
}
BoxCollider2D::~BoxCollider2D() {
    // Without this, a collider destroyed while still registered would leave a dangling pointer for
    // Raycast to follow.
    if (registered_) OnDestroy();
}
const std::vector<BoxCollider2D*>& BoxCollider2D::All() {
    return Colliders();
}

glm::vec2 BoxCollider2D::WorldCenter() const {
    glm::vec3 s = gameObject().lossyScale();
    glm::vec3 p = gameObject().position();
    // The offset scales with the object: offset x 1 at scale 2 moves the centre 2 units.
    return glm::vec2(p) + offset * glm::vec2(s);
}
glm::vec2 BoxCollider2D::WorldHalfSize() const {
    glm::vec3 s = gameObject().lossyScale();
    // The absolute value keeps mirrored objects usable: size 2 at scale -3 gives a half size of 3,
    // not -3.
    return glm::abs(size * glm::vec2(s)) * 0.5f;
}
bool BoxCollider2D::OverlapPoint(glm::vec2 point) const {
    glm::vec2 d = glm::abs(point - WorldCenter()), h = WorldHalfSize();
    return d.x <= h.x && d.y <= h.y;
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                int layerMask) {
    RaycastHit2D best;
    float len = glm::length(direction);
    // With a unit direction, t below is a distance in world units. A zero direction stays zero,
    // which avoids dividing by zero.
    glm::vec2 dir = len > 0 ? direction / len : glm::vec2(0);
    for (BoxCollider2D* c : Colliders()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled() || c->gameObject().IsDestroying()) continue;
        int layer = c->gameObject().layer();
        // Layers outside 0 to 31 have no bit in the mask, and shifting by them would be undefined.
        if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
        float t;
        if (c->OverlapPoint(origin)) {
            t = 0;
        } else if (len == 0) {
            continue;
        } else {
            // Slab test against the box.
            glm::vec2 lo = c->WorldCenter() - c->WorldHalfSize(),
                      hi = c->WorldCenter() + c->WorldHalfSize();
            // The ray is inside the box between tmin and tmax, narrowed axis by axis. From (0, 0)
            // along (1, 0), a box spanning x 2 to 4 and y -1 to 1 passes on y and gives tmin 2,
            // the hit distance.
            float tmin = 0, tmax = distance;
            bool miss = false;
            for (int axis = 0; axis < 2 && !miss; ++axis) {
                // A ray parallel to this slab never crosses its sides, so it must already lie
                // between them.
                if (dir[axis] == 0) {
                    if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) miss = true;
                    continue;
                }
                float a = (lo[axis] - origin[axis]) / dir[axis],
                      b = (hi[axis] - origin[axis]) / dir[axis];
                // A ray heading in the negative direction meets the high side first.
                if (a > b) std::swap(a, b);
                tmin = std::max(tmin, a);
                tmax = std::min(tmax, b);
                if (tmin > tmax) miss = true;
            }
            if (miss) continue;
            t = tmin;
        }
        if (t > distance) continue;
        // The strict comparison lets the collider registered first win a tie, such as two boxes
        // that both contain the origin.
        if (!best || t < best.distance) {
            best.collider = c;
            best.object = &c->gameObject();
            best.distance = t;
            best.point = origin + dir * t;
        }
    }
    return best;
}

void Body2D::Update() {
    SceneObject& o = gameObject();
    glm::vec3 p = o.position();
    o.SetPosition(p + glm::vec3(velocity * Time::deltaTime(), 0));
}

}  // namespace engine
