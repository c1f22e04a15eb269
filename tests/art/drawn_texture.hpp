// drawn_texture.hpp: a texture of the game's art as the registry draws it, for the art tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/texture_registry.hpp"
#include "game/art/art.hpp"

namespace inkworm::art_test {

// The picture registered as `name` (an empty one, with a failure, when there is none).
inline const engine::Image& Texture(const std::string& name) {
    RegisterArt();
    const engine::Image* image = engine::TextureRegistry::Find(name);
    EXPECT_NE(image, nullptr) << name;
    static const engine::Image empty;
    return image ? *image : empty;
}

}  // namespace inkworm::art_test
