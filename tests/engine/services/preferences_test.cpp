// preferences_test.cpp: the preference store's file: round trips, damaged and unreadable
// stores, stores from a newer game, crash-safe saving and failed saves.
#include "engine/services/preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/services/file_io.hpp"
#include "tests/support/full_disk.hpp"
#include "tests/support/temp_folder.hpp"

using engine::Preferences;
using services_test::Slurp;
using services_test::Spit;
using services_test::TempFolder;

namespace {

class PreferencesFile : public ::testing::Test {
  protected:
    void SetUp() override { UseFile(); }
    void UseFile() {
        Preferences::SetBackend(std::make_unique<engine::FilePreferenceBackend>(file_));
    }

    TempFolder folder_;
    std::string file_ = folder_ / "store/preferences.txt";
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

// Lines of a store as written, each with its line end.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl + 1 - pos));
        pos = nl + 1;
    }
    return lines;
}

bool Told(const std::vector<engine::PreferenceNotice>& notices, engine::PreferenceNotice n) {
    return std::find(notices.begin(), notices.end(), n) != notices.end();
}

// Every damage a disk, an editor or a copy tool does to one file: the store opens with every
// stored value, anything set aside is kept and told, and the next save mends the file.
TEST_F(PreferencesFile, DamagedStoresOpenOnTheStoredValues) {
    const engine::PreferenceMap stored{
        {"LevelNumber", "42"}, {"IsMusicOn", "false"}, {"Steps", "3,-1,20"}, {"id", "a\tb"}};
    for (const auto& [k, v] : stored) Preferences::Set(k, v);
    ASSERT_TRUE(Preferences::Save());
    const std::string good = Slurp(file_);

    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    const auto lines = LinesOf(good);
    for (size_t i = 0; i < lines.size(); ++i) {
        // One bit in the middle of the line, and one in its line end.
        for (size_t at : {lines[i].size() / 2, lines[i].size() - 1}) {
            std::string damaged;
            for (size_t j = 0; j < lines.size(); ++j) damaged += lines[j];
            size_t offset = 0;
            for (size_t j = 0; j < i; ++j) offset += lines[j].size();
            damaged[offset + at] = static_cast<char>(damaged[offset + at] ^ 0x04);
            cases.push_back({"line " + std::to_string(i) + " byte " + std::to_string(at), damaged});
        }
    }
    std::string crlf;
    for (const auto& l : lines) crlf += l.substr(0, l.size() - 1) + "\r\n";
    cases.push_back({"last byte cut", good.substr(0, good.size() - 1)});
    cases.push_back({"CRLF line ends", crlf});
    cases.push_back({"byte-order mark", "\xEF\xBB\xBF" + good});
    cases.push_back({"garbage line appended", good + "\x89PNG garbage\n"});
    cases.push_back({"cut in half", good.substr(0, good.size() / 2)});
    cases.push_back({"empty file", ""});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(file_, c.bytes);
        for (int n = 1; n < 5; ++n)
            std::remove((file_ + "." + std::to_string(n) + ".corrupt").c_str());
        engine::LogCapture log;
        Preferences::Reload();
        for (const auto& [k, v] : stored) EXPECT_EQ(Preferences::Get(k), v) << k;
        const auto notices = Preferences::TakeNotices();
        EXPECT_FALSE(Told(notices, engine::PreferenceNotice::EntriesLost));
        const bool keptAside = engine::FileExists(file_ + ".1.corrupt");
        EXPECT_EQ(Told(notices, engine::PreferenceNotice::Repaired), keptAside)
            << "the player hears of every file set aside, and only then";
        if (keptAside) {
            EXPECT_EQ(Slurp(file_ + ".1.corrupt"), c.bytes);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0,
                  c.what.find("line ends") == std::string::npos && c.what != "byte-order mark");
        Preferences::Set("touched", "1");
        ASSERT_TRUE(Preferences::Save());
        engine::PreferenceMap again;
        std::string why;
        EXPECT_TRUE(engine::FilePreferenceBackend::Parse(Slurp(file_), again, why)) << why;
        Preferences::Delete("touched");
        ASSERT_TRUE(Preferences::Save());
    }
}

// Without the spare copy a damaged entry costs that entry alone, and the player is told.
TEST_F(PreferencesFile, WithoutItsSpareADamagedEntryCostsOnlyThatEntry) {
    Preferences::Set("LevelNumber", "42");
    Preferences::Set("IsMusicOn", "false");
    ASSERT_TRUE(Preferences::Save());
    std::string damaged = Slurp(file_);
    damaged[damaged.find("false") + 1] ^= 0x01;
    Spit(file_, damaged);
    std::remove((file_ + ".bak").c_str());

    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("LevelNumber"), "42");
    EXPECT_FALSE(Preferences::Has("IsMusicOn")) << "never a changed value";
    EXPECT_EQ(Preferences::TakeNotices(),
              std::vector<engine::PreferenceNotice>{engine::PreferenceNotice::EntriesLost});
    EXPECT_EQ(Slurp(file_ + ".1.corrupt"), damaged);
    Preferences::Reload();
    EXPECT_FALSE(engine::FileExists(file_ + ".2.corrupt")) << "the same damage is kept once";
}

// A store from a newer game is read where it can be and never written over.
TEST_F(PreferencesFile, AStoreFromANewerVersionIsReadAndNeverWrittenOver) {
    // What a newer game of the same layout writes: its own header, its own end line.
    const std::string newer = [] {
        std::string body = "inkworm-preferences 2\nLevelNumber\t42\nnew-kind\tx\n";
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
        char end[64];
        std::snprintf(end, sizeof end, "end 2 %016llx\n", static_cast<unsigned long long>(h));
        return body + end;
    }();
    ASSERT_TRUE(Preferences::Save());
    Spit(file_, newer);
    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("LevelNumber"), "42");
    EXPECT_EQ(Preferences::TakeNotices(),
              std::vector<engine::PreferenceNotice>{engine::PreferenceNotice::FromNewerVersion});
    Preferences::Set("LevelNumber", "43");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(Preferences::LastSaveFailed());
    EXPECT_TRUE(Preferences::TakeNotices().empty()) << "told once, when it was read";
    EXPECT_EQ(Slurp(file_), newer);
}

// What an older game reads: exactly this header, then key/value lines, then an end line with
// their count and checksum. The check lines are entries to it, so it loses nothing.
TEST(PreferencesFormat, AnOlderGameReadsWhatThisOneWritesAndThisOneReadsItsFiles) {
    const engine::PreferenceMap values{{"LevelNumber", "12"}, {"IsMusicOn", "true"}};
    const std::string text = engine::FilePreferenceBackend::Format(values);
    const std::string header = "inkworm-preferences 1\n";
    ASSERT_EQ(text.rfind(header, 0), 0u);
    const size_t endAt = text.rfind("end ");
    const std::string body = text.substr(0, endAt);
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    size_t entries = 0;
    engine::PreferenceMap olderSees;
    for (const auto& line : LinesOf(body.substr(header.size()))) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        olderSees[line.substr(0, tab)] = line.substr(tab + 1, line.size() - tab - 2);
        ++entries;
    }
    char end[64];
    std::snprintf(end, sizeof end, "end %zu %016llx\n", olderSees.size(),
                  static_cast<unsigned long long>(h));
    EXPECT_EQ(text.substr(endAt), end);
    EXPECT_EQ(entries, olderSees.size()) << "no key twice, or its count would not match";
    for (const auto& [k, v] : values) EXPECT_EQ(olderSees[k], v);

    // A file an older game wrote has no check lines; it reads whole.
    std::string oldBody = header + "LevelNumber\t12\n";
    std::uint64_t oh = 1469598103934665603ull;
    for (unsigned char c : oldBody) oh = (oh ^ c) * 1099511628211ull;
    std::snprintf(end, sizeof end, "end 1 %016llx\n", static_cast<unsigned long long>(oh));
    const auto d = engine::PreferenceText::Decode(oldBody + end);
    EXPECT_FALSE(d.damaged);
    EXPECT_EQ(d.values, (engine::PreferenceMap{{"LevelNumber", "12"}}));
}

// Every single bit of a store flipped in turn, and every cut: no value is ever read back
// other than it was written; an entry that does not come back is named as bad.
TEST(PreferencesFormat, NoFlippedBitOrCutEverGivesAWrongValue) {
    const engine::PreferenceMap values{
        {"LevelNumber", "12"}, {"IsMusicOn", "true"}, {"Steps", "3,-1,20"}, {"", "empty key"}};
    const std::string text = engine::FilePreferenceBackend::Format(values);
    auto check = [&](const std::string& damaged, const std::string& what) {
        auto d = engine::PreferenceText::Decode(damaged);
        for (const auto& [k, v] : d.values) {
            auto it = values.find(k);
            EXPECT_TRUE(it != values.end() && it->second == v) << what << ": " << k;
        }
        return d;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = text;
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            const std::string what = "byte " + std::to_string(i) + " bit " + std::to_string(bit);
            const auto d = check(damaged, what);
            EXPECT_TRUE(d.damaged || d.version > 1) << what;
            for (const auto& [k, v] : values)
                if (!d.values.count(k)) {
                    EXPECT_TRUE(d.badKeys.count(k) || d.unreadableLines > 0) << what << ": " << k;
                }
        }
    }
    for (size_t n = 0; n < text.size(); ++n)
        check(text.substr(0, n), "cut at " + std::to_string(n));
}

// Anything in the store's place that is not a regular file of a sensible size is not read
// (no hang on a FIFO, no endless read of a device): it stays as it is, the player is told
// once, play goes on with what the spare copy holds, and no save writes over it. Root reads
// any file whatever its mode, so the mode case runs only for an ordinary user.
TEST_F(PreferencesFile, UnreadableStoreIsKeptToldAndNeverSavedOver) {
    Preferences::Set("LevelNumber", "42");
    ASSERT_TRUE(Preferences::Save());
    const std::string good = Slurp(file_);

    auto linkTo = [&](const char* target) {
        return [this, target] {
            return ::unlink(file_.c_str()) == 0 && ::symlink(target, file_.c_str()) == 0;
        };
    };
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: not possible here
    };
    const Case cases[] = {
        {"no read permission", [&] { return ::chmod(file_.c_str(), 0) == 0 && ::geteuid() != 0; }},
        {"a folder in its place",
         [&] { return ::unlink(file_.c_str()) == 0 && ::mkdir(file_.c_str(), 0700) == 0; }},
        {"a symlink loop in its place", linkTo(file_.c_str())},
        {"a FIFO in its place",
         [&] { return ::unlink(file_.c_str()) == 0 && ::mkfifo(file_.c_str(), 0600) == 0; }},
        {"a link to /dev/zero", linkTo("/dev/zero")},
        {"a link to /dev/urandom", linkTo("/dev/urandom")},
        {"a 2 GiB sparse file", [&] { return ::truncate(file_.c_str(), 2ll << 30) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(file_);
        Spit(file_, good);
        if (!c.make()) {
            ::chmod(file_.c_str(), 0600);
            std::printf("skipped \"%s\": not possible here\n", c.what);
            continue;
        }
        struct stat before {};
        ::lstat(file_.c_str(), &before);
        engine::LogCapture log;
        Preferences::Reload();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("cannot be read"));
        EXPECT_EQ(Preferences::Get("LevelNumber"), "42") << "its spare copy is read";
        EXPECT_EQ(Preferences::TakeNotices(),
                  std::vector<engine::PreferenceNotice>{engine::PreferenceNotice::Unreadable});
        Preferences::Set("LevelNumber", "43");
        EXPECT_FALSE(Preferences::Save());
        EXPECT_TRUE(Preferences::LastSaveFailed()) << "nothing may claim the progress is saved";
        EXPECT_TRUE(Preferences::TakeNotices().empty()) << "a refused save is not told again";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "nor logged again";
        struct stat after {};
        ::lstat(file_.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the store is not replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_FALSE(engine::FileExists(file_ + ".1.corrupt")) << "nor set aside as damaged";
        ::chmod(file_.c_str(), 0600);
    }
    std::filesystem::remove_all(file_);
}
TEST_F(PreferencesFile, MissingFileIsAnEmptyStoreWithoutComplaint) {
    engine::LogCapture log;
    Preferences::Reload();
    EXPECT_FALSE(Preferences::Has("anything"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

std::vector<std::string> TemporariesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind("preferences.txt.tmp-", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

TEST_F(PreferencesFile, SaveReplacesTheFileByRenameAndLeavesNoTemporary) {
    Preferences::Set("k", "old");
    ASSERT_TRUE(Preferences::Save());
    const ino_t before = InodeOf(file_);
    Preferences::Set("k", "new");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_NE(InodeOf(file_), before) << "the old file must never be rewritten in place";
    EXPECT_TRUE(TemporariesIn(folder_ / "store").empty());
    EXPECT_EQ(Slurp(file_ + ".bak"), Slurp(file_)) << "the spare copy holds the same";
}

TEST_F(PreferencesFile, HalfWrittenTemporaryFromACrashIsIgnored) {
    Preferences::Set("k", "committed");
    ASSERT_TRUE(Preferences::Save());
    const std::string committed = Slurp(file_);
    // A crash during the next save leaves only a partial temporary beside the store.
    Spit(file_ + ".tmp-Ab12Cd", committed.substr(0, committed.size() / 2));

    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("k"), "committed");
    Preferences::Set("k", "next");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("k"), "next");
    EXPECT_TRUE(TemporariesIn(folder_ / "store").empty()) << "the next save clears it away";
}

// Whatever lies in the folder under a temporary's old fixed name is neither in the way nor
// written through.
TEST_F(PreferencesFile, AFolderOrALinkNamedLikeATemporaryIsLeftAlone) {
    Preferences::Set("k", "first");
    ASSERT_TRUE(Preferences::Save());
    const std::string victim = folder_ / "victim.txt";
    Spit(victim, "not the game's");
    for (const std::string& name : {file_ + ".tmp", file_ + ".bak.tmp"}) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        Preferences::Set("k", "beside a folder");
        EXPECT_TRUE(Preferences::Save());
        ::rmdir(name.c_str());
        ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
        Preferences::Set("k", "beside a link");
        EXPECT_TRUE(Preferences::Save());
        ::unlink(name.c_str());
    }
    EXPECT_EQ(Slurp(victim), "not the game's");
    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("k"), "beside a link");
}

// A save that cannot be written (here the file size limit fails every write, as a full disk
// does) keeps the changes, tells the player once, tries again at the next save and says when
// it worked again.
TEST_F(PreferencesFile, FailedSaveIsToldKeptAndTriedAgain) {
    Preferences::Set("k", "committed");
    ASSERT_TRUE(Preferences::Save());
    const std::string committed = Slurp(file_);
    Preferences::TakeNotices();

    services_test::WriteLimit limit(16);
    Preferences::Set("k", "waiting");
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log.Contains("not saved"));
    Preferences::Set("other", "also waiting");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(Preferences::LastSaveFailed());
    EXPECT_EQ(Preferences::TakeNotices(),
              std::vector<engine::PreferenceNotice>{engine::PreferenceNotice::SaveFailed});
    EXPECT_EQ(Slurp(file_), committed);
    EXPECT_TRUE(TemporariesIn(folder_ / "store").empty());

    limit.Lift();
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::LastSaveFailed());
    EXPECT_EQ(Preferences::TakeNotices(),
              std::vector<engine::PreferenceNotice>{engine::PreferenceNotice::SavedAgain});
    Preferences::Reload();
    EXPECT_EQ(Preferences::Get("k"), "waiting");
    EXPECT_EQ(Preferences::Get("other"), "also waiting");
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
