// data_store.hpp: the scrambled preference store. Every entry's name and value are
// scrambled with the store key and kept in the engine's preference store; every write is
// saved at once. Typed values use the text forms of text_forms.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/preferences.hpp"
#include "game/data/text_forms.hpp"
#include "game/util/singleton_scene_object.hpp"

namespace inkworm {

class DataStore : public SingletonSceneObject<DataStore> {
  public:
    // The key that every save so far was scrambled with; changing it makes old saves unreadable.
    static constexpr const char* kDefaultStoreKey = "kQ7%pL2!vR9#mT4z";

    // While an engine runs, the component on "Singleton_DataStore" that survives scene loads.
    // Without one (tools, tests of the data alone) a process-wide detached instance: the store
    // keeps no state of its own, so both reach the same entries.
    static DataStore& Instance();

    // The key in use: INKWORM_STORE_KEY when set and not empty, else kDefaultStoreKey.
    static std::string StoreKey();
    // Replaces the key for the rest of the process; an empty text returns to the setting.
    static void SetStoreKey(std::string key);

    bool ContainsKey(const std::string& name) const;
    // Throws std::invalid_argument when the stored value is not Base64 (not written here).
    std::string GetString(const std::string& name) const;
    // 0 (false) for a missing, empty, unreadable or undecodable entry.
    std::int32_t GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    // Absent when missing. Bad Base64 or a bad item throws std::invalid_argument; a row
    // shorter than the first throws std::out_of_range.
    std::optional<std::vector<std::string>> GetStringArray(const std::string& name) const;
    std::optional<std::vector<std::int32_t>> GetIntArray(const std::string& name) const;
    std::optional<Int2DArray> GetInt2DArray(const std::string& name) const;

    void SetString(const std::string& name, const std::string& value);
    void SetInt(const std::string& name, std::int32_t value);
    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    // Stores the text like SetString, except that the save keeps what another copy of the game
    // stored meanwhile when its leading whole number (the text up to a ",") is higher: progress
    // reached through play never goes back because a second window saved late.
    void SetStringRising(const std::string& name, const std::string& value);
    void SetIntRising(const std::string& name, std::int32_t value);
    // An absent array deletes the entry.
    void SetStringArray(const std::string& name,
                        const std::optional<std::vector<std::string>>& values);
    void SetIntArray(const std::string& name,
                     const std::optional<std::vector<std::int32_t>>& values);
    void SetInt2DArray(const std::string& name, const std::optional<Int2DArray>& values);
    // Removes the entry, then saves.
    void Delete(const std::string& name);
    // Appends one item to the stored array text ("," separated), creating the entry.
    void AddToIntArray(const std::string& name, std::int32_t value);
    void AddToStringArray(const std::string& name, const std::string& value);

  private:
    void Store(const std::string& name, const std::string& text,
               engine::PreferenceMerge merge = nullptr);
    std::optional<std::string> TryGetString(const std::string& name) const;
};

}  // namespace inkworm
