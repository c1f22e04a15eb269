// resources_cache.cpp: the two path maps and their loaders.
#include "game/util/resources_cache.hpp"

#include "engine/core/scenes.hpp"

namespace inkworm {
namespace {

// Answers requests for templates and sprites by path, running a loader on the first request and
// serving later ones from a map. Both getters go through GetOrLoad, which is handed the map and
// the loader for its kind; these are function-local statics, built on first use. Replacing a
// loader does not touch the maps, so a path already asked for keeps its old answer until Clear().
ResourcesCache::TemplateRef TemplateFromRegistry(const std::string& path) {
    if (!engine::Templates::Has(path)) return nullptr;
    return std::make_shared<const ResourcesCache::Template>(ResourcesCache::Template{path});
}

ResourcesCache::TemplateLoader& TheTemplateLoader() {
    static ResourcesCache::TemplateLoader loader = TemplateFromRegistry;
    return loader;
}

ResourcesCache::SpriteRef SpriteFromTextureRegistry(const std::string& path) {
    const engine::Image* image = engine::TextureRegistry::Find(path);
    // The shared pointer owns its own Image object rather than pointing at the registry's.
    return image ? std::make_shared<const engine::Image>(*image) : nullptr;
}

ResourcesCache::SpriteLoader& TheSpriteLoader() {
    static ResourcesCache::SpriteLoader loader = SpriteFromTextureRegistry;
    return loader;
}

template <class Map, class Loader>
typename Map::mapped_type GetOrLoad(Map& map, const Loader& loader, const std::string& path) {
    auto it = map.find(path);
    if (it != map.end()) return it->second;
    // The loader runs before anything is stored, so if it throws, the path stays unknown and the
    // next request tries again.
    auto loaded = loader ? loader(path) : typename Map::mapped_type();
    map.emplace(path, loaded);
    return loaded;
}

}  // namespace

std::map<std::string, ResourcesCache::TemplateRef>& ResourcesCache::templatesCache() {
    static std::map<std::string, TemplateRef> cache;
    return cache;
}

std::map<std::string, ResourcesCache::SpriteRef>& ResourcesCache::spritesCache() {
    static std::map<std::string, SpriteRef> cache;
    return cache;
}

ResourcesCache::TemplateRef ResourcesCache::GetTemplate(const std::string& path) {
    return GetOrLoad(templatesCache(), TheTemplateLoader(), path);
}

ResourcesCache::SpriteRef ResourcesCache::GetSprite(const std::string& path) {
    return GetOrLoad(spritesCache(), TheSpriteLoader(), path);
}

void ResourcesCache::Clear() {
    // Drops only the cache's own references; a template or sprite still held elsewhere lives on.
    templatesCache().clear();
    spritesCache().clear();
}

engine::SceneObject* ResourcesCache::Template::Instantiate(glm::vec3 position,
                                                           engine::SceneObject* parent) const {
    // Only the name is kept, so the registry is consulted at each call.
    return engine::Templates::Instantiate(name, position, parent);
}

void ResourcesCache::SetTemplateLoader(TemplateLoader loader) {
    // Falling back here keeps the stored loader from ever being empty.
    TheTemplateLoader() = loader ? std::move(loader) : TemplateLoader(TemplateFromRegistry);
}
void ResourcesCache::SetSpriteLoader(SpriteLoader loader) {
    TheSpriteLoader() = loader ? std::move(loader) : SpriteLoader(SpriteFromTextureRegistry);
}

}  // namespace inkworm
