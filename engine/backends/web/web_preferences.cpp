// web_preferences.cpp: the preference map in one localStorage item. A private window or a
// full quota makes localStorage throw; that is a failed save, never a broken page.
#include <emscripten.h>

#include <cstdlib>

#include "engine/backends/web/web_services.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// The item's text (malloc'ed, the caller frees), or null when there is none or no storage.
// clang-format off
EM_JS(char*, js_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, js_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

PreferenceMap LocalStoragePreferenceBackend::Load() {
    PreferenceMap values;
    char* text = js_storage_get(key_.c_str());
    if (!text) return values;
    std::string why;
    if (!FilePreferenceBackend::Parse(text, values, why)) {
        Log::Warning("preferences: the stored item \"" + key_ + "\" is damaged (" + why +
                     "); starting empty");
        values.clear();
    }
    std::free(text);
    return values;
}

bool LocalStoragePreferenceBackend::Save(const PreferenceMap& values) {
    if (js_storage_set(key_.c_str(), FilePreferenceBackend::Format(values).c_str())) return true;
    Log::Warning("preferences: the browser refused to store \"" + key_ + "\"");
    return false;
}

}  // namespace engine
