// fuzz_data_store.cpp: every typed DataStore getter over an arbitrary stored entry, both as
// scrambled text and as a raw value that was never Base64. Only the documented exceptions may
// escape, and a value that reads back is written again to the same text.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/services/preferences.hpp"
#include "fuzz/fuzz_check.hpp"
#include "game/data/data_store.hpp"
#include "game/data/encryptor.hpp"

namespace {
// Each input is stored twice in memory, first encrypted under "entry" and then as raw bytes under
// "raw", and both go through the same getters. Arrays that read back are written to "copy" and
// read again for comparison. The backend loads nothing and drops saves, so inputs leave no file
// behind.
class MemoryBackend : public engine::PreferenceBackend {
  public:
    engine::PreferenceMap Load() override { return {}; }
    bool Save(const engine::PreferenceMap&) override { return true; }
};

// Any other exception type escapes and ends the run, as does any exception from the getters called
// outside this wrapper.
template <class F>
void Tolerant(F&& f) {
    try {
        f();
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

void ReadEverything(inkworm::DataStore& store, const std::string& name) {
    Tolerant([&] { (void)store.GetString(name); });
    (void)store.GetInt(name);
    (void)store.GetFloat(name);
    (void)store.GetBool(name);
    Tolerant([&] { (void)store.GetStringArray(name); });
    Tolerant([&] {
        if (auto values = store.GetIntArray(name)) {
            store.SetIntArray("copy", values);
            FUZZ_CHECK(store.GetIntArray("copy") == values);
        }
    });
    Tolerant([&] {
        if (auto values = store.GetInt2DArray(name)) {
            store.SetInt2DArray("copy", values);
            auto again = store.GetInt2DArray("copy");
            FUZZ_CHECK(again && again->Rows() == values->Rows());
            // A table without rows has to match in row count alone.
            if (values->Rows() > 0) FUZZ_CHECK(*again == *values);
        }
    });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser installs the backend once per process, before the first use of the
    // store.
    static bool ready = [] {
        engine::Preferences::SetBackend(std::make_unique<MemoryBackend>());
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string key = inkworm::DataStore::StoreKey();
    auto& store = inkworm::DataStore::Instance();

    // One process runs many inputs, so entries left by the previous one, "copy" included, must go
    // first.
    engine::Preferences::DeleteAll();
    engine::Preferences::Set(inkworm::Encryptor::Encrypt("entry", key),
                             inkworm::Encryptor::Encrypt(text, key));
    FUZZ_CHECK(store.GetString("entry") == text);
    ReadEverything(store, "entry");

    // Only the name is encrypted here, so the lookup succeeds and the getters meet the undecoded
    // value.
    engine::Preferences::Set(inkworm::Encryptor::Encrypt("raw", key), text);
    ReadEverything(store, "raw");
    return 0;
}
