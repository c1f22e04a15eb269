// resources_cache.hpp: built-in templates and sprites loaded once per path and shared after.
// A path that finds nothing is remembered as nothing until Crear().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/texture_registry.hpp"

namespace engine {
class SceneObject;
}

namespace inkworm {

class ResourcesCache {
  public:
    using TemplateRef = std::shared_ptr<engine::SceneObject>;
    using SpriteRef = std::shared_ptr<const engine::Image>;
    using TemplateLoader = std::function<TemplateRef(const std::string&)>;
    using SpriteLoader = std::function<SpriteRef(const std::string&)>;

    static TemplateRef GetTemplate(const std::string& path);
    static SpriteRef GetSprite(const std::string& path);
    static void Crear();

    // Where loads come from. Sprites come from the engine's texture registry unless another
    // loader is set (an empty one puts that back); templates find nothing until the scene
    // layer installs its loader.
    static void SetTemplateLoader(TemplateLoader loader);
    static void SetSpriteLoader(SpriteLoader loader);

  private:
    static std::map<std::string, TemplateRef>& templatesCache();
    static std::map<std::string, SpriteRef>& spritesCache();
};

}  // namespace inkworm
