// data_fixture.hpp: each test gets an empty preference store in a temporary data folder, and
// can "restart the game" to read it back from disk as a new process would.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "engine/services/data_folder.hpp"
#include "engine/services/preferences.hpp"
#include "game/data/data_store.hpp"
#include "game/data/encryptor.hpp"
#include "tests/support/temp_folder.hpp"

namespace data_test {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DataStoreKeyReset();
        engine::DataFolder::Set(folder_.Path());
        Restart();
    }
    void TearDown() override {
        DataStoreKeyReset();
        engine::DataFolder::Set("");
    }
    static void DataStoreKeyReset() { inkworm::DataStore::SetStoreKey(""); }

    // Drops everything in memory and reads the store file again.
    void Restart() {
        engine::Preferences::SetBackend(std::make_unique<engine::FilePreferenceBackend>(
            engine::Preferences::DefaultFilePath()));
    }
    // The text of an entry as stored, before scrambling.
    static std::string PlainText(const std::string& name) {
        const std::string key = inkworm::DataStore::StoreKey();
        return inkworm::Encryptor::Decrypt(
            engine::Preferences::Get(inkworm::Encryptor::Encrypt(name, key)), key);
    }
    // Writes an entry's stored value directly, as damage or an older version might have.
    static void PutRaw(const std::string& name, const std::string& storedValue) {
        engine::Preferences::Set(inkworm::Encryptor::Encrypt(name, inkworm::DataStore::StoreKey()),
                                 storedValue);
        engine::Preferences::Save();
    }
    static void PutPlain(const std::string& name, const std::string& text) {
        PutRaw(name, inkworm::Encryptor::Encrypt(text, inkworm::DataStore::StoreKey()));
    }
    std::string StoreFile() const { return engine::Preferences::DefaultFilePath(); }

    services_test::TempFolder folder_;
};

// Switches the whole process (C and C++) to a German locale, whose decimal separator is a
// comma and whose digits are grouped, and back afterwards. The locale is built once into the
// build tree, since a bare system may have none installed.
class CommaLocale {
  public:
    CommaLocale() {
        const std::string dir = std::string(INKWORM_BIN_DIR) + "/test-locales";
        const std::string name = "de_DE.UTF-8";
        if (!std::setlocale(LC_ALL, name.c_str())) {
            // Under a lock: tests running side by side would otherwise see a half-built one.
            std::string cmd = "mkdir -p '" + dir + "' && flock '" + dir + "/.lock' sh -c \"[ -d '" +
                              dir + "/" + name + "' ] || localedef -i de_DE -f UTF-8 '" + dir +
                              "/" + name + "' >/dev/null 2>&1\"";
            if (std::system(cmd.c_str()) == 0) ::setenv("LOCPATH", dir.c_str(), 1);
        }
        active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        if (active_) {
            try {
                std::locale::global(std::locale(name));
            } catch (const std::exception&) {
                active_ = false;
            }
        }
    }
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool Active() const { return active_; }

  private:
    bool active_ = false;
};

}  // namespace data_test
