// texture_registry.hpp: textures by name, as RGBA pixels made by code. A texture may be
// registered as a function that draws it, run the first time anything finds it, so start-up
// pays only for the pictures its first frames show. The renderer uploads each once (and again
// when its version changes).
#pragma once

#include <cstdint>
#include <functional>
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
    using Draw = std::function<Image()>;

    static void Set(const std::string& name, Image image) {
        Pending().erase(name);
        auto& slot = Map()[name];
        int next = slot.version + 1;
        slot = std::move(image);
        slot.version = next;
    }
    // Registers `draw` to make `name` on its first Find. Replaces a pending one; an image
    // already made stays until Set replaces it.
    static void SetLazy(const std::string& name, Draw draw) {
        if (Map().count(name) == 0) Pending()[name] = std::move(draw);
    }
    // Whether `name` is made or waiting to be, without drawing it.
    static bool Has(const std::string& name) {
        return Map().count(name) != 0 || Pending().count(name) != 0;
    }
    static const Image* Find(const std::string& name) {
        auto it = Map().find(name);
        if (it != Map().end()) return &it->second;
        auto pending = Pending().find(name);
        if (pending == Pending().end()) return nullptr;
        Draw draw = std::move(pending->second);
        Pending().erase(pending);
        Set(name, draw());
        return &Map().find(name)->second;
    }
    // The textures made so far (pending ones are left out).
    static const std::map<std::string, Image>& All() { return Map(); }

private:
    static std::map<std::string, Image>& Map() {
        static std::map<std::string, Image> map;
        return map;
    }
    static std::map<std::string, Draw>& Pending() {
        static std::map<std::string, Draw> pending;
        return pending;
    }
};

}  // namespace engine
