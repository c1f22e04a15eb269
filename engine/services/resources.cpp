// resources.cpp: the registry of built-in resources, made on first use so that
// registrations from other sources' static initialisers always find it.
#include "engine/services/resources.hpp"

#include <map>

namespace engine {
namespace {

// Maps names to views of bytes owned elsewhere, and every method goes through this one sorted map.
// The transparent std::less<> lets lookups take a string_view without building a string, and the
// sorting is what Names relies on.
std::map<std::string, std::span<const std::uint8_t>, std::less<>>& Registry() {
    static std::map<std::string, std::span<const std::uint8_t>, std::less<>> registry;
    return registry;
}

}  // namespace

void Resources::Register(std::string name, const std::uint8_t* data, std::size_t size) {
    Registry()[std::move(name)] = std::span<const std::uint8_t>(data, size);
}

bool Resources::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

// Copies the bytes as they are, zero bytes included. An empty resource gives an empty text; only
// an unregistered name gives nullopt.
std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto bytes = LoadBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::optional<std::span<const std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Resources::Names(std::string_view prefix) {
    std::vector<std::string> names;
    // Names sharing a prefix are neighbours in the map, so the walk starts at the first candidate
    // and stops at the first mismatch. An empty prefix matches every name.
    for (auto it = Registry().lower_bound(prefix); it != Registry().end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        names.push_back(it->first);
    }
    return names;
}

void Resources::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

}  // namespace engine
