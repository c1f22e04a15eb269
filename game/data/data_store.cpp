// data_store.cpp: scrambled entries on top of engine::Preferences.
#include "game/data/data_store.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/data/encryptor.hpp"

namespace inkworm {
namespace {

// Holds the key given to SetStoreKey; empty means no override. Being a function-local static, it
// is built on first use, whatever the start-up order of other statics.
std::string& KeyOverride() {
    static std::string key;
    return key;
}

// Entries are looked up, written and deleted under this text, so Encrypt must give the same result
// each time for the same name and key.
std::string Scrambled(const std::string& name) {
    return Encryptor::Encrypt(name, DataStore::StoreKey());
}

// The leading whole number of a stored value, when it decodes to one.
std::optional<std::int64_t> LeadingNumber(const std::string& stored) {
    try {
        const std::string text = Encryptor::Decrypt(stored, DataStore::StoreKey());
        // Without a comma, find gives npos and substr takes the whole text; "12,5,7" gives 12.
        // Text that cannot be decrypted or is not a number ends as nullopt.
        if (auto n = TextForm::ToInt(text.substr(0, text.find(',')))) return *n;
    } catch (const std::invalid_argument&) {
    }
    return std::nullopt;
}

// Gets both values still scrambled and returns one of them unchanged. The stored one wins only
// when both decode and its number is greater: stored "12,3" beats "9,8", while a tie or an
// undecodable side keeps the new value.
std::string KeepTheHigher(const std::string& stored, const std::string& mine) {
    const auto theirs = LeadingNumber(stored);
    const auto ours = LeadingNumber(mine);
    return theirs && ours && *theirs > *ours ? stored : mine;
}

}  // namespace

DataStore& DataStore::Instance() {
    if (engine::Engine::Current()) return SingletonSceneObject<DataStore>::Instance();
    static DataStore detached;
    return detached;
}

std::string DataStore::StoreKey() {
    if (!KeyOverride().empty()) return KeyOverride();
    // Asked again on each call, so the key is not cached. A variable set to an empty text counts
    // as unset.
    const char* v = std::getenv("INKWORM_STORE_KEY");
    return v && *v ? v : kDefaultStoreKey;
}

void DataStore::SetStoreKey(std::string key) {
    KeyOverride() = std::move(key);
}

bool DataStore::ContainsKey(const std::string& name) const {
    return engine::Preferences::Has(Scrambled(name));
}

std::string DataStore::GetString(const std::string& name) const {
    return Encryptor::Decrypt(engine::Preferences::Get(Scrambled(name)), StoreKey());
}

// The number and bool getters read through this and fall back to a default. The array getters call
// GetString directly, so there the exception reaches the caller.
std::optional<std::string> DataStore::TryGetString(const std::string& name) const {
    try {
        return GetString(name);
    } catch (const std::invalid_argument&) {
        engine::Log::Warning("Stored entry \"" + name +
                             "\" is not readable; using the fallback value");
        return std::nullopt;
    }
}

std::int32_t DataStore::GetInt(const std::string& name) const {
    auto text = TryGetString(name);
    // Two fallbacks meet here: an unreadable entry gives no text, and a readable text that is not
    // a whole number gives no value. Both end as 0.
    return text ? TextForm::ToInt(*text).value_or(0) : 0;
}

float DataStore::GetFloat(const std::string& name) const {
    auto text = TryGetString(name);
    return text ? TextForm::ToFloat(*text).value_or(0.0f) : 0.0f;
}

bool DataStore::GetBool(const std::string& name) const {
    auto text = TryGetString(name);
    // Only the exact text "true" counts; "True" or "1" reads as false.
    return text && *text == "true";
}

std::optional<std::vector<std::string>> DataStore::GetStringArray(const std::string& name) const {
    if (!ContainsKey(name)) return std::nullopt;
    std::string text = GetString(name);
    // A present entry with empty text is an array of no items, which callers can tell from the
    // nullopt of a missing entry.
    if (text.empty()) return std::vector<std::string>{};
    return TextForm::Split(text, ',');
}

std::optional<std::vector<std::int32_t>> DataStore::GetIntArray(const std::string& name) const {
    if (!ContainsKey(name)) return std::nullopt;
    return TextForm::ToIntArray(GetString(name));
}

std::optional<Int2DArray> DataStore::GetInt2DArray(const std::string& name) const {
    if (!ContainsKey(name)) return std::nullopt;
    return TextForm::ToInt2DArray(GetString(name));
}

// The setters and the append methods end here, so scrambling and saving happen in one place. A
// null merge is a plain write; the rising setters pass KeepTheHigher.
void DataStore::Store(const std::string& name, const std::string& text,
                      engine::PreferenceMerge merge) {
    engine::Preferences::Set(Scrambled(name), Encryptor::Encrypt(text, StoreKey()), merge);
    engine::Preferences::Save();
}

// Saved at once like every other write, so a deleted entry cannot come back after a crash.
void DataStore::Delete(const std::string& name) {
    engine::Preferences::Delete(Scrambled(name));
    engine::Preferences::Save();
}

void DataStore::SetString(const std::string& name, const std::string& value) {
    Store(name, value);
}
void DataStore::SetInt(const std::string& name, std::int32_t value) {
    Store(name, TextForm::FromInt(value));
}
void DataStore::SetFloat(const std::string& name, float value) {
    Store(name, TextForm::FromFloat(value));
}
void DataStore::SetBool(const std::string& name, bool value) {
    Store(name, TextForm::FromBool(value));
}

// Only the number before the first comma is compared, so a value that does not begin with one is
// stored as given.
void DataStore::SetStringRising(const std::string& name, const std::string& value) {
    Store(name, value, &KeepTheHigher);
}
void DataStore::SetIntRising(const std::string& name, std::int32_t value) {
    Store(name, TextForm::FromInt(value), &KeepTheHigher);
}

void DataStore::SetStringArray(const std::string& name,
                               const std::optional<std::vector<std::string>>& values) {
    if (!values) return Delete(name);
    // An empty array is still stored, unlike an absent one, so ContainsKey stays true for it.
    Store(name, TextForm::Join(*values, ','));
}

void DataStore::SetIntArray(const std::string& name,
                            const std::optional<std::vector<std::int32_t>>& values) {
    if (!values) return Delete(name);
    Store(name, TextForm::FromIntArray(*values));
}

void DataStore::SetInt2DArray(const std::string& name, const std::optional<Int2DArray>& values) {
    if (!values) return Delete(name);
    Store(name, TextForm::FromInt2DArray(*values));
}

void DataStore::AddToIntArray(const std::string& name, std::int32_t value) {
    // Works on the text alone: the number is appended without checking that the items already
    // stored are numbers.
    AddToStringArray(name, TextForm::FromInt(value));
}

void DataStore::AddToStringArray(const std::string& name, const std::string& value) {
    // A stored text that does not decode is the caller's error, as with every array read.
    std::string s = ContainsKey(name) ? GetString(name) : std::string();
    // The comma goes in only after existing text: "4,7" plus "9" becomes "4,7,9", while a missing
    // or empty entry becomes "9". The whole text is read and written again, and if reading throws,
    // the stored entry stays as it was.
    Store(name, s.empty() ? value : s + "," + value);
}

}  // namespace inkworm
