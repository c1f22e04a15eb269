// named_assets.hpp: assets by name (textures, sound clips) made by code. An asset may be
// registered as a function that makes it, run the first time anything finds it, so start-up
// pays only for what its first frames use. Each asset carries a version that goes up with
// every replacement, so a backend uploads it once and again only when it changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

// T has an int `version` member. Storage is per T and process-wide.
template <class T>
class NamedAssets {
  public:
    using Make = std::function<T()>;

    static void Set(const std::string& name, T asset) {
        ++GenerationCounter();
        Pending().erase(name);
        auto& slot = Map()[name];
        int next = slot.version + 1;
        slot = std::move(asset);
        slot.version = next;
    }
    // Registers `make` to make `name` on its first Find. Replaces a pending one; an asset
    // already made stays until Set replaces it.
    static void SetLazy(const std::string& name, Make make) {
        if (Map().count(name) == 0) Pending()[name] = std::move(make);
    }
    // Whether `name` is made or waiting to be, without making it.
    static bool Has(const std::string& name) {
        return Map().count(name) != 0 || Pending().count(name) != 0;
    }
    // Whether `name` is made already (a pending one is not).
    static bool IsMade(const std::string& name) { return Map().count(name) != 0; }
    static const T* Find(const std::string& name) {
        auto it = Map().find(name);
        if (it != Map().end()) return &it->second;
        auto pending = Pending().find(name);
        if (pending == Pending().end()) return nullptr;
        Make make = std::move(pending->second);
        Pending().erase(pending);
        Set(name, make());
        return &Map().find(name)->second;
    }
    // The assets made so far (pending ones are left out).
    static const std::map<std::string, T>& All() { return Map(); }

    // Goes up whenever any asset of this kind is made or replaced: a picture drawn with the
    // same list may still differ when this moved.
    static std::uint64_t Generation() { return GenerationCounter(); }

  private:
    static std::uint64_t& GenerationCounter() {
        static std::uint64_t generation = 0;
        return generation;
    }
    static std::map<std::string, T>& Map() {
        static std::map<std::string, T> map;
        return map;
    }
    static std::map<std::string, Make>& Pending() {
        static std::map<std::string, Make> pending;
        return pending;
    }
};

}  // namespace engine
