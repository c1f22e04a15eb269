// singleton_scene_object.hpp: a component that makes its one instance on first use, on an
// object of its own that survives scene loads ("Singleton_" and the type's name).
#pragma once

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_name.hpp"

namespace inkworm {

template <class T>
class SingletonSceneObject : public engine::Component {
  public:
    bool isDataInited = false;

    // Never searches the scene: a T placed by hand is not the instance.
    static T& Instance() {
        if (!s_instance || s_instance->gameObject().IsDestroying()) {
            std::string name = engine::TypeName(typeid(T));
            const std::string ns = "inkworm::";
            if (name.rfind(ns, 0) == 0) name.erase(0, ns.size());
            auto& object = engine::SceneObject::Create("Singleton_" + name);
            object.DontDestroyOnLoad();
            s_instance = &object.AddComponent<T>();
        }
        return *s_instance;
    }

  protected:
    static inline engine::Ref<T> s_instance;
};

}  // namespace inkworm
