// texture_registry.hpp: textures by name, as RGBA pixels made by code. A texture may be
// registered as a function that draws it, run the first time anything finds it, so start-up
// pays only for the pictures its first frames show. The renderer uploads each once (and again
// when its version changes).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/named_assets.hpp"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, first row is the top
    int version = 0;
};

// Textures by name, drawn at once or on first use.
using TextureRegistry = NamedAssets<Image>;

}  // namespace engine
