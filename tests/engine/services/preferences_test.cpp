// preferences_test.cpp: the preference store's file: round trips, damage detection
// (moved aside, never deleted) and crash-safe saving.
#include "engine/services/preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/services/file_io.hpp"
#include "tests/support/temp_folder.hpp"

using engine::Preferences;
using services_test::Slurp;
using services_test::Spit;
using services_test::TempFolder;

namespace {

// Runs the preference store against a real file in a temporary folder and checks what survives a
// save, a reload, damage, an unreadable path and a failed write. SetUp installs a fresh file
// backend, then the tests change values in memory, call Save to commit them and Reload to throw
// memory away and read the file again. Many tests also alter the file behind the store's back
// between those calls. The format tests at the end call Format and Parse directly, without a file.
class PreferencesFile : public ::testing::Test {
  protected:
    void SetUp() override { UseFile(); }
    void UseFile() {
        Preferences::SetBackend(std::make_unique<engine::FilePreferenceBackend>(file));
    }

    TempFolder folder;
    // Must stay below folder: members are initialised in declaration order and this path is built
    // from it. The fixture does not create the "store" folder itself, so the first save has to
    // cope with that.
    std::string file = folder / "store/preferences.txt";
};

// Tells a replaced file from a rewritten one: a rename puts another inode under the name, while
// writing in place keeps the old one.
ino_t InodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

TEST_F(PreferencesFile, KeepsAwkwardTextsAcrossAReload) {
    // Texts that could be mistaken for the file's own syntax. A backslash followed by "t" must not
    // come back as a tab, a real line break must not split an entry, and a key that starts with
    // "end " must not pass for the closing line.
    const std::pair<std::string, std::string> entries[] = {
        {"plain", "value"},
        {"tab\tkey", "line1\nline2\r\n"},
        {"back\\slash", "\\t is not a tab"},
        {"empty", ""},
        {"unicode ключ", "Grüße, 世界"},
        {"", "empty key"},
        {"end 0 0000", "looks like the end line"},
    };
    for (const auto& [k, v] : entries) Preferences::Set(k, v);
    ASSERT_TRUE(Preferences::Save());

    // Set after the save, so its absence after Reload shows that the values come from the file and
    // not from memory.
    Preferences::Set("unsaved", "gone after reload");
    Preferences::Reload();
    for (const auto& [k, v] : entries) {
        EXPECT_TRUE(Preferences::Has(k)) << k;
        EXPECT_EQ(Preferences::Get(k), v) << k;
    }
    EXPECT_FALSE(Preferences::Has("unsaved"));
    EXPECT_EQ(Preferences::Get("unsaved"), "");
}

TEST_F(PreferencesFile, DeleteAndDeleteAllAreDurableAfterSave) {
    Preferences::Set("a", "1");
    Preferences::Set("b", "2");
    Preferences::Save();
    Preferences::Delete("a");
    Preferences::Save();
    // Reload drops the values in memory, so the checks after it see only what the last save put in
    // the file.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::Has("a"));
    EXPECT_EQ(Preferences::Get("b"), "2");
    Preferences::DeleteAll();
    Preferences::Save();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::Has("b"));
}

TEST_F(PreferencesFile, DamagedFileIsMovedAsideLoggedAndStoreStartsEmpty) {
    Preferences::Set("LevelNumber", "42");
    Preferences::Set("IsMusicOn", "false");
    ASSERT_TRUE(Preferences::Save());
    const std::string good = Slurp(file);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    // Turns 42 into 72, which still looks like a proper number, so the damage shows only by
    // checking the content as a whole.
    flipped[flipped.find("42")] = '7';
    const Case cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last byte lost", good.substr(0, good.size() - 1)},
        {"end line lost", good.substr(0, good.rfind("end "))},
        {"one value changed", flipped},
        {"not a store at all", "\x89PNG garbage\n"},
        {"empty file", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(file, c.bytes);
        // A new capture for each round, so the expected count of one error covers this reload
        // alone.
        engine::LogCapture log;
        Preferences::Reload();
        ++n;
        // The number grows because the copies from earlier rounds stay in place: by the third
        // round .1.corrupt and .2.corrupt are taken and the file has to become .3.corrupt.
        const std::string aside = file + "." + std::to_string(n) + ".corrupt";
        // Entries that could still be read are not salvaged: with one changed value the rest of
        // the file is intact, yet the store starts empty.
        EXPECT_FALSE(Preferences::Has("LevelNumber"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_TRUE(log.Contains(aside));
        EXPECT_FALSE(engine::FileExists(file));
        EXPECT_EQ(Slurp(aside), c.bytes) << "the damaged bytes are kept as they were";
    }
    // The store works again after the damage.
    Preferences::Set("LevelNumber", "3");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("LevelNumber"), "3");
}

// A store that cannot be read is not damaged: it stays, untouched and unrenamed, one line says
// so, play goes on with defaults in memory and no save replaces it. Root reads any file
// whatever its mode, so the mode case runs only for an ordinary user; a folder or a symlink
// loop in the file's place stops every reader.
TEST_F(PreferencesFile, UnreadableStoreIsLeftWhereItIsAndNeverSavedOver) {
    Preferences::Set("LevelNumber", "42");
    ASSERT_TRUE(Preferences::Save());
    const std::string good = Slurp(file);

    // One way to make the store unreadable. In each round make puts the obstacle in place,
    // unchanged checks that the store left it alone, and undo removes it so that the next round
    // can write the good file again.
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: not possible here
        std::function<void()> undo;
        std::function<bool()> unchanged;
    };
    const Case cases[] = {
        {"no read permission",
         [&] {
             ::chmod(file.c_str(), 0);
             // The mode is changed before the user is checked, so a skipped case has something to
             // undo as well.
             return ::geteuid() != 0;
         },
         [&] { ::chmod(file.c_str(), 0600); },
         [&] {
             ::chmod(file.c_str(), 0600);
             // The bytes can only be compared once the mode is restored, which is why the chmod
             // comes first.
             return Slurp(file) == good;
         }},
        {"a folder in its place",
         [&] { return ::unlink(file.c_str()) == 0 && ::mkdir(file.c_str(), 0700) == 0; },
         [&] { ::rmdir(file.c_str()); },
         [&] {
             struct stat st {};
             // lstat looks at the name itself and does not follow links, so this holds only for a
             // real folder at that path.
             return ::lstat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
         }},
        {"a symlink loop in its place",
         [&] { return ::unlink(file.c_str()) == 0 && ::symlink(file.c_str(), file.c_str()) == 0; },
         [&] { ::unlink(file.c_str()); },
         [&] {
             char target[4096] = {};
             // readlink writes no terminator. The zeroed buffer, with one byte held back, supplies
             // it, so the target can be compared as a C string. The link points at its own path,
             // hence the comparison with file.
             return ::readlink(file.c_str(), target, sizeof target - 1) > 0 && file == target;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(file, good);
        if (!c.make()) {
            c.undo();
            std::printf("skipped \"%s\": root reads the file anyway\n", c.what);
            continue;
        }
        // Lives through both the reload and the refused save, so the second count of one proves
        // that Save added no error.
        engine::LogCapture log;
        Preferences::Reload();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("cannot be read"));
        EXPECT_FALSE(log.Contains("damaged"));
        EXPECT_FALSE(Preferences::Has("LevelNumber")) << "play starts from the defaults";
        // Gives Save a changed value to write, so its refusal comes from the unreadable file and
        // not from having nothing to do.
        Preferences::Set("LevelNumber", "1");
        EXPECT_EQ(Preferences::Get("LevelNumber"), "1") << "and keeps its values in memory";
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "a refused save says nothing more";
        EXPECT_TRUE(c.unchanged()) << "the store is not replaced";
        // In a new folder .1.corrupt is the first name that a damaged store would be moved to.
        EXPECT_FALSE(engine::FileExists(file + ".1.corrupt")) << "nor renamed as damaged";
        c.undo();
    }
}

TEST_F(PreferencesFile, MissingFileIsAnEmptyStoreWithoutComplaint) {
    engine::LogCapture log;
    // Nothing has been saved in this new folder, so the file does not exist yet.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::Has("anything"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PreferencesFile, SaveReplacesTheFileByRenameAndLeavesNoTemporary) {
    Preferences::Set("k", "old");
    ASSERT_TRUE(Preferences::Save());
    const ino_t before = InodeOf(file);
    Preferences::Set("k", "new");
    ASSERT_TRUE(Preferences::Save());
    // The new file is written while the old one still holds its inode, so the two cannot share a
    // number.
    EXPECT_NE(InodeOf(file), before) << "the old file must never be rewritten in place";
    EXPECT_FALSE(engine::FileExists(file + ".tmp"));
}

TEST_F(PreferencesFile, HalfWrittenTemporaryFromACrashIsIgnored) {
    Preferences::Set("k", "committed");
    ASSERT_TRUE(Preferences::Save());
    const std::string committed = Slurp(file);
    // A crash during the next save leaves only a partial temporary beside the store.
    Spit(file + ".tmp", committed.substr(0, committed.size() / 2));

    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("k"), "committed");
    Preferences::Set("k", "next");
    // The partial temporary is still there, so this save has to write over it and not stumble on
    // it.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("k"), "next");
}

TEST_F(PreferencesFile, FailedSaveReportsFailureAndKeepsTheOldFile) {
    Preferences::Set("k", "committed");
    ASSERT_TRUE(Preferences::Save());
    const std::string committed = Slurp(file);
    ASSERT_EQ(::mkdir((file + ".tmp").c_str(), 0700), 0);  // the temporary cannot be created

    Preferences::Set("k", "lost");
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log.Contains("not saved"));
    // The save fails before any rename, so the committed bytes are still under the store's name.
    EXPECT_EQ(Slurp(file), committed);
    ::rmdir((file + ".tmp").c_str());
}

TEST(PreferencesFormat, ParseRejectsWhatFormatNeverWrites) {
    engine::PreferenceMap values{{"a", "1"}, {"b", "x\ty"}};
    const std::string text = engine::FilePreferenceBackend::Format(values);
    engine::PreferenceMap out;
    std::string why;
    ASSERT_TRUE(engine::FilePreferenceBackend::Parse(text, out, why));
    EXPECT_EQ(out, values);

    // Data after the closing line, a broken first line, and an escape, "\q", that Format does not
    // produce.
    for (const std::string& bad :
         {text + "extra\n", "x" + text, std::string("inkworm-preferences 1\nbad\\q\tv\n")}) {
        EXPECT_FALSE(engine::FilePreferenceBackend::Parse(bad, out, why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace

namespace {

// Every way a crash or a bad sector can leave a small store file: each shorter prefix and
// each single-byte change must be caught, never read as a different store.
TEST(PreferencesFormat, EveryCutAndEverySingleByteChangeIsCaught) {
    const engine::PreferenceMap values{
        {"LevelNumber", "12"}, {"IsMusicOn", "true"}, {"Steps", "3,-1,20"}};
    const std::string text = engine::FilePreferenceBackend::Format(values);
    engine::PreferenceMap out;
    std::string why;
    // Stops one short of the full length, as the whole text is valid; n = 0 covers the empty file.
    for (size_t n = 0; n < text.size(); ++n) {
        EXPECT_FALSE(engine::FilePreferenceBackend::Parse(text.substr(0, n), out, why))
            << "cut at " << n;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // XOR with a nonzero mask always changes the byte. 0x01 turns '2' into '3', 0x20 turns 'L'
        // into 'l', and 0x80 takes an ASCII byte out of ASCII. The loop runs over the first and
        // closing lines too.
        for (unsigned char flip : {0x01, 0x20, 0x80}) {
            std::string damaged = text;
            damaged[i] = static_cast<char>(damaged[i] ^ flip);
            EXPECT_FALSE(engine::FilePreferenceBackend::Parse(damaged, out, why))
                << "byte " << i << " ^ " << int(flip);
        }
    }
}

}  // namespace
