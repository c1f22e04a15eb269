// resources_cache.hpp: built-in templates and sprites loaded once per path and shared after.
// A path that finds nothing is remembered as nothing until Clear().
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/texture_registry.hpp"

namespace inkworm {

class ResourcesCache {
  public:
    // A registered template: instantiating it builds a new scene object.
    struct Template {
        std::string name;
        engine::SceneObject* Instantiate(glm::vec3 position,
                                         engine::SceneObject* parent = nullptr) const;
    };
    using TemplateRef = std::shared_ptr<const Template>;
    using SpriteRef = std::shared_ptr<const engine::Image>;
    using TemplateLoader = std::function<TemplateRef(const std::string&)>;
    using SpriteLoader = std::function<SpriteRef(const std::string&)>;

    static TemplateRef GetTemplate(const std::string& path);
    static SpriteRef GetSprite(const std::string& path);
    static void Clear();

    // Where loads come from: by default templates from the engine's template registry and
    // sprites from its texture registry; an empty loader puts the default back.
    static void SetTemplateLoader(TemplateLoader loader);
    static void SetSpriteLoader(SpriteLoader loader);

  private:
    static std::map<std::string, TemplateRef>& templatesCache();
    static std::map<std::string, SpriteRef>& spritesCache();
};

}  // namespace inkworm
