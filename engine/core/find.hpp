// find.hpp: looking up scene objects by name, tag or component type. Objects being destroyed
// this frame are not found.
#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace engine {

// The first active object of that name, in creation order; nullptr when none.
SceneObject* FindObject(std::string_view name);
// The first active object with that tag; nullptr when none.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

namespace detail {
// Every live component in creation order.
const std::vector<Component*>& AllComponents();
// Those among them that `is` takes (one per type T), in creation order. The list is made once
// and kept until a component comes or goes, so a lookup repeated every frame casts only the
// components of its type.
const std::vector<Component*>& ComponentsOfType(std::type_index type, bool (*is)(const Component*));
template <class T>
const std::vector<Component*>& ComponentsOfType() {
    return ComponentsOfType(
        typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}
}  // namespace detail

// The first component of type T (on an active object unless `includeInactive`).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : detail::ComponentsOfType<T>()) {
        auto* t = dynamic_cast<T*>(c);
        if (!t || c->gameObject().IsDestroying()) continue;
        if (includeInactive || c->gameObject().activeInHierarchy()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : detail::ComponentsOfType<T>()) {
        auto* t = dynamic_cast<T*>(c);
        if (!t || c->gameObject().IsDestroying()) continue;
        if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
