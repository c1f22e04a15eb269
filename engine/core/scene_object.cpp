// scene_object.cpp: hierarchy, placement and activation of scene objects.
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/engine_state.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Counter-clockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1), up to rounding.
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
// Divides axis by axis. A zero divisor gives 0, so a parent flattened to zero scale cannot put
// infinity or NaN into a placement.
glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b) {
    auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    EngineState& s = State();
    // The constructor is private, so make_unique cannot reach it. The engine's list owns the
    // object; parent and child links are plain pointers.
    std::unique_ptr<SceneObject> object(new SceneObject());
    object->name_ = std::move(name);
    SceneObject& ref = *object;
    s.objects.push_back(std::move(object));
    ++s.hierarchyChanged;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    return ref;
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    // Must be read before active_ changes, because PropagateActive compares it with the new state.
    // Under a hidden parent both are false, so no component is notified.
    bool was = activeInHierarchy();
    active_ = active;
    PropagateActive(was);
}

// Delivers OnEnable/OnDisable below this object after its hierarchy activity changed.
void SceneObject::PropagateActive(bool wasActive) {
    // Each object reached here has only active ancestors below this one, so its own activity flips
    // together with this object's and `now` holds for the whole walk.
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    EngineState* s = StateIfRunning();
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->active_) continue;  // its subtree's activity did not change
        if (s)
            for (auto& c : o->components_) s->SetComponentActive(*c, now && c->enabled_);
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Taken while the old parent is still linked, since all three walk up the parent chain.
    glm::vec3 worldPos = position(), worldScale = lossyScale();
    float worldRot = rotation();
    bool was = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (EngineState* s = StateIfRunning()) ++s->hierarchyChanged;
    if (keepWorldPlacement) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Undoes the new parents' scale: a world scale of 6 under a parent scaled by 2 becomes a
        // local 3. An axis the parents scale to 0 gets 0 and loses its size.
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    PropagateActive(was);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    // Skips objects waiting to be destroyed, so a replacement made under the same name in the same
    // frame is found.
    for (SceneObject* c : children_)
        if (c->name_ == name && !c->destroying_) return c;
    return nullptr;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Climbs from this object to the root, at each level scaling, then rotating, then moving. With
// scale 2, rotation 90 and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2,
// 0), then (5, 2, 0).
glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
    glm::vec3 p = local;
    for (const SceneObject* o = this; o; o = o->parent_) {
        glm::vec3 scaled = p * o->localScale_;
        glm::vec2 xy = Rotate({scaled.x, scaled.y}, o->localRotation_);
        p = glm::vec3(xy, scaled.z) + o->localPosition_;
    }
    return p;
}

// Recurses to the root first, then undoes each level on the way down in reverse order: move,
// rotate, scale. The point (5, 2, 0) from the TransformPoint example comes back as (1, 0, 0). An
// axis with zero scale yields 0 and cannot be recovered.
glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
    glm::vec3 parentLocal = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 d = parentLocal - localPosition_;
    glm::vec2 xy = Rotate({d.x, d.y}, -localRotation_);
    return SafeDivide(glm::vec3(xy, d.z), localScale_);
}

glm::vec3 SceneObject::position() const {
    // localPosition_ is in the parent's space, so the conversion starts at the parent; this
    // object's own scale and rotation play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::vec3 SceneObject::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
    return s;
}

float SceneObject::rotation() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->parent_) r += o->localRotation_;
    return r;
}

void SceneObject::SetRotation(float degrees) {
    // Under a parent turned by 30, a world rotation of 90 is stored as 60. Angles are not wrapped
    // to 0..360.
    localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
}

void SceneObject::Attach(std::unique_ptr<Component> component, bool updates) {
    component->updates_ = updates;
    State().Attach(*this, std::move(component));
}

void SceneObject::NoteDrawPlace(std::size_t index) {
    // A shift by 32 or more is undefined for a 32-bit value, so later places get no bit.
    if (index >= DrawPlaces::kPlaces) {
        drawPlaces_.onlyRenderer = nullptr;  // the walk asks the ones past the 32nd their role
        return;
    }
    const Component::DrawRole role = components_[index]->drawRole();
    const std::uint32_t bit = std::uint32_t{1} << index;
    if (role == Component::DrawRole::Renderer) drawPlaces_.renderers |= bit;
    if (role == Component::DrawRole::OpacityGroup || role == Component::DrawRole::CanvasGroup)
        drawPlaces_.groups |= bit;
    // A renderer at index 2 alone gives the mask 4, and countr_zero(4) leads back to 2. A second
    // one at index 3 makes the mask 12, so onlyRenderer returns to null; a group at any noted
    // place does the same.
    const bool one = drawPlaces_.groups == 0 && std::has_single_bit(drawPlaces_.renderers);
    drawPlaces_.onlyRenderer =
        one ? components_[static_cast<std::size_t>(std::countr_zero(drawPlaces_.renderers))].get()
            : nullptr;
}

void SceneObject::CountDrawPlaces() {
    // NoteDrawPlace only ever adds bits, and removing a component shifts the indices after it, so
    // the masks are rebuilt from empty.
    drawPlaces_ = {};
    for (std::size_t i = 0; i < components_.size(); ++i) NoteDrawPlace(i);
}

void SceneObject::DontDestroyOnLoad() {
    // The mark sits on the root and is looked up there on each query, so an object later moved
    // under another root follows that root's mark.
    root().survive_ = true;
}

bool SceneObject::survivesSceneLoad() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->survive_;
}

void Destroy(SceneObject* object) {
    if (!object || object->IsDestroying() || !object->IsAlive()) return;
    EngineState* s = StateIfRunning();
    if (!s) return;
    // Marks the whole subtree at once, so IsDestroying holds for every descendant straight away.
    // Nothing is freed here; the pointers stay usable until the pending destruction is carried
    // out.
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
    s->destroyPending = true;
}

void Destroy(Component* component) {
    if (!component || component->destroying_ || !component->IsAlive()) return;
    EngineState* s = StateIfRunning();
    if (!s) return;
    component->destroying_ = true;
    s->destroyPending = true;
}

BuildScope::BuildScope() {
    ++State().buildDepth;
}

BuildScope::~BuildScope() {
    EngineState* s = StateIfRunning();
    // An inner scope only lowers the depth; the outermost one, bringing it to 0, goes on to wake
    // the components.
    if (!s || --s->buildDepth > 0) return;
    // Awake for all first, then OnEnable, as one finished build.
    auto pending = std::move(s->pendingAwake);
    s->pendingAwake.clear();
    for (auto& ref : pending)
        if (Component* c = ref.get()) s->Awaken(*c);
    // Looked up again because an Awake in the first loop may have destroyed components or switched
    // objects off.
    for (auto& ref : pending)
        if (Component* c = ref.get())
            if (!c->destroying_) s->SetComponentActive(*c, c->isActiveAndEnabled());
}

}  // namespace engine
