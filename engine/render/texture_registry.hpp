// texture_registry.hpp: textures by name, as RGBA pixels made by code at start-up. The
// renderer uploads each once (and again when its version changes).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, first row is the top
    int version = 0;
};

class TextureRegistry {
public:
    static void Set(const std::string& name, Image image) {
        auto& slot = Map()[name];
        int next = slot.version + 1;
        slot = std::move(image);
        slot.version = next;
    }
    static const Image* Find(const std::string& name) {
        auto it = Map().find(name);
        return it == Map().end() ? nullptr : &it->second;
    }
    static const std::map<std::string, Image>& All() { return Map(); }

private:
    static std::map<std::string, Image>& Map() {
        static std::map<std::string, Image> map;
        return map;
    }
};

}  // namespace engine
