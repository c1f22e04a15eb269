// fuzz_preferences_file.cpp: the preference store's file readers over arbitrary bytes; the
// forgiving reader never fails, and a text the strict one accepts must read the same in both
// and format back to a text that parses to the same map.
#include <cstdint>
#include <string>

#include "engine/services/preferences.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceMap map;
    std::string why;
    const engine::DecodedPreferences decoded = engine::PreferenceText::Decode(text);
    if (!engine::FilePreferenceBackend::Parse(text, map, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(decoded.values == map);
    engine::PreferenceMap again;
    FUZZ_CHECK(engine::FilePreferenceBackend::Parse(engine::FilePreferenceBackend::Format(map),
                                                    again, why));
    FUZZ_CHECK(again == map);
    return 0;
}
