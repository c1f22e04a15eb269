// fuzz_preferences_file.cpp: the preference store's file parser over arbitrary bytes; a text
// it accepts must format back to a text that parses to the same map.
#include <cstdint>
#include <string>

#include "engine/services/preferences.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceMap map;
    std::string why;
    if (!engine::FilePreferenceBackend::Parse(text, map, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    engine::PreferenceMap again;
    FUZZ_CHECK(engine::FilePreferenceBackend::Parse(engine::FilePreferenceBackend::Format(map),
                                                    again, why));
    FUZZ_CHECK(again == map);
    return 0;
}
