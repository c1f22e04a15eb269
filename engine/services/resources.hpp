// resources.hpp: built-in resources, byte blobs compiled into the program and found by name.
// The build turns each file under an asset folder into a source that registers itself
// (cmake/EmbedAssets.cmake); "balance.json" becomes "balance", "localization/en.json"
// becomes "localization/en". Tests and tools may register their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
  public:
    // `data` must outlive the process (embedded arrays do); a later registration of the same
    // name replaces the earlier one.
    static void Register(std::string name, const std::uint8_t* data, std::size_t size);
    static bool Has(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::span<const std::uint8_t>> LoadBytes(std::string_view name);
    // Every registered name starting with `prefix`, sorted.
    static std::vector<std::string> Names(std::string_view prefix = {});
    static void Unregister(std::string_view name);
};

// Lets a generated source register at start-up: `static engine::ResourceRegistration r{...};`
struct ResourceRegistration {
    ResourceRegistration(const char* name, const std::uint8_t* data, std::size_t size) {
        Resources::Register(name, data, size);
    }
};

}  // namespace engine
