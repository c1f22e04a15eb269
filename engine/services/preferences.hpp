// preferences.hpp: the process-wide preference store, a durable map of text keys to text
// values. Where it lives is a backend: a file in the data folder here, browser storage on
// the web. Changes stay in memory until Save(), which writes only this copy's changes over
// what is stored, so another copy of the game on the same store keeps what it wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/file_preference_backend.hpp"
#include "engine/services/preference_backend.hpp"

namespace engine {

// How a change meets a value another copy stored meanwhile: the value to write. Without one
// the newer write wins.
using PreferenceMerge = std::string (*)(const std::string& stored, const std::string& mine);

class Preferences {
  public:
    static bool Has(const std::string& key);
    // The stored value, or the empty text when the key is missing.
    static std::string Get(const std::string& key);
    static void Set(const std::string& key, std::string value, PreferenceMerge merge = nullptr);
    static void Delete(const std::string& key);
    static void DeleteAll();
    // Writes this copy's changes since the last good save; false when they could not be
    // written, and then they are kept for the next Save.
    static bool Save();
    // The last save did not reach the store (or the store is not saved over).
    static bool LastSaveFailed();
    // What the player should be told about the store since the last call, in order.
    static std::vector<PreferenceNotice> TakeNotices();

    // Replaces the backend and loads from it. Without a call, the first use takes a file
    // backend on "<data folder>/preferences.txt".
    static void SetBackend(std::unique_ptr<PreferenceBackend> backend);
    // Drops unsaved changes and reads the backend again, as a new process would.
    static void Reload();
    static PreferenceBackend& Backend();
    static std::string DefaultFilePath();
};

}  // namespace engine
