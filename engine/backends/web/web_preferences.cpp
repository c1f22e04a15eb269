// web_preferences.cpp: the preference map in one localStorage item and its spare. A private
// window or a full quota makes localStorage throw; that is a failed save, never a broken page.
// A damaged item is kept aside under "<key>.<n>.corrupt", as the desktop keeps its file.
// Serves: the web game's preferences
// Limits: one localStorage item; a private window or a full quota is a failed save
// Depends on: emscripten.h (the page's localStorage)
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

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

// Read as the desktop reads its file: every entry that passes its own check is kept, the rest
// comes from the spare item "<key>.bak" that each save writes first.
PreferenceMap LocalStoragePreferenceBackend::Load() {
    leaveAlone_ = false;
    auto read = [](const std::string& key) -> std::optional<std::string> {
        char* raw = js_storage_get(key.c_str());
        if (!raw) return std::nullopt;
        std::string text = raw;
        std::free(raw);
        return text;
    };
    const auto text = read(key_);
    const auto spareText = read(key_ + ".bak");
    if (!text && !spareText) return {};
    DecodedPreferences d = PreferenceText::Decode(text.value_or(std::string()));
    if (text && d.version > 1) {
        leaveAlone_ = true;
        Log::Warning("preferences: the stored item \"" + key_ +
                     "\" was written by a newer version of the game; read, never saved over");
        notices_.push_back(PreferenceNotice::FromNewerVersion);
        return std::move(d.values);
    }
    if (text && !d.damaged) return std::move(d.values);

    std::optional<DecodedPreferences> spare;
    if (spareText) spare = PreferenceText::Decode(*spareText);
    if (!text) return spare && spare->version == 1 ? std::move(spare->values) : PreferenceMap{};
    const std::string why = d.why;
    RecoveredPreferences r = PreferenceText::Recover(std::move(d), spare ? &*spare : nullptr);
    if (!r.dropsLines) return std::move(r.values);  // mended by the next save
    const std::string aside = FilePreferenceBackend::AsideName(
        key_, [](const std::string& k) { return js_storage_has(k.c_str()) != 0; });
    if (!aside.empty() && js_storage_set(aside.c_str(), text->c_str())) {
        Log::Error("preferences: the stored item \"" + key_ + "\" is damaged (" + why +
                   "); what could be read is kept, the item itself as \"" + aside + "\"");
    } else {
        // Without a copy the item is the only one: it is not saved over.
        leaveAlone_ = true;
        Log::Error("preferences: the stored item \"" + key_ + "\" is damaged (" + why +
                   ") and could not be kept aside; it is not saved over");
    }
    notices_.push_back(r.LostAnything() ? PreferenceNotice::EntriesLost
                                        : PreferenceNotice::Repaired);
    return std::move(r.values);
}

bool LocalStoragePreferenceBackend::Save(const PreferenceMap& values) {
    if (leaveAlone_) return false;
    const std::string text = FilePreferenceBackend::Format(values);
    const std::string spare = key_ + ".bak";
    if (js_storage_set(spare.c_str(), text.c_str()) && js_storage_set(key_.c_str(), text.c_str()))
        return true;
    Log::Warning("preferences: the browser refused to store \"" + key_ + "\"");
    return false;
}

// Another tab of the game may have saved since this one loaded: its entries are read again
// first, so only this tab's changes go over them.
SaveOutcome LocalStoragePreferenceBackend::Update(const PreferenceChange& change) {
    PreferenceMap stored = Load();
    if (leaveAlone_) return SaveOutcome::Refused;
    change(stored);
    return Save(stored) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

std::vector<PreferenceNotice> LocalStoragePreferenceBackend::TakeNotices() {
    return std::exchange(notices_, {});
}

}  // namespace engine
