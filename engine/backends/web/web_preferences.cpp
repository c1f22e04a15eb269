// web_preferences.cpp: the preference map in one localStorage item. A private window or a
// full quota makes localStorage throw; that is a failed save, never a broken page. An item
// that fails its check is kept aside under "<key>.<n>.corrupt", as the desktop keeps its file.
// Serves: the web game's preferences
// Limits: one localStorage item; a private window or a full quota is a failed save
// Depends on: emscripten.h (the page's localStorage)
#include <emscripten.h>

#include <cstdlib>
#include <string>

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

// Whether the item exists; storage that cannot be asked counts as taken.
// clang-format off
EM_JS(int, js_storage_has, (const char* key), {
    try {
        return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (e) {
        return 1;
    }
});
// clang-format on

}  // namespace

PreferenceMap LocalStoragePreferenceBackend::Load() {
    PreferenceMap values;
    leaveAlone_ = false;
    char* raw = js_storage_get(key_.c_str());
    if (!raw) return values;
    const std::string text = raw;
    std::free(raw);
    std::string why;
    if (FilePreferenceBackend::Parse(text, values, why)) return values;

    values.clear();
    const std::string aside = FilePreferenceBackend::AsideName(
        key_, [](const std::string& k) { return js_storage_has(k.c_str()) != 0; });
    if (!aside.empty() && js_storage_set(aside.c_str(), text.c_str())) {
        Log::Error("preferences: the stored item \"" + key_ + "\" is damaged (" + why +
                   "); kept aside as \"" + aside + "\", starting with an empty store");
    } else {
        // Without a copy the item is the only one: it is not saved over.
        leaveAlone_ = true;
        Log::Error("preferences: the stored item \"" + key_ + "\" is damaged (" + why +
                   ") and could not be kept aside; starting with an empty store that is not "
                   "saved over it");
    }
    return values;
}

bool LocalStoragePreferenceBackend::Save(const PreferenceMap& values) {
    if (leaveAlone_) return false;
    if (js_storage_set(key_.c_str(), FilePreferenceBackend::Format(values).c_str())) return true;
    Log::Warning("preferences: the browser refused to store \"" + key_ + "\"");
    return false;
}

}  // namespace engine
