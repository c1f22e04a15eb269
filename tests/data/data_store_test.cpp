// data_store_test.cpp: the typed entries of the scrambled store, their stored texts, the
// store key setting, and number texts that do not depend on the machine's locale.
#include "game/data/data_store.hpp"

#include <clocale>
#include <cstdio>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "game/data/text_forms.hpp"
#include "tests/data/data_fixture.hpp"

using inkworm::DataStore;
using inkworm::Int2DArray;

namespace {

// Writes entries through the DataStore setters, looks at the text behind the scrambling with
// PlainText, and reads the entries back through the getters; PutPlain and PutRaw plant texts that
// no setter would write. The entries live in the process-wide Preferences, not in the DataStore
// object, so Restart can swap the backend while store_ stays valid. The TextForm tests check the
// float conversions alone, and the last test runs without the fixture because it compares the
// instance used with and without an engine.
class DataStoreTest : public data_test::StoreTest {
  protected:
    DataStore& store_ = DataStore::Instance();
};

Int2DArray Make(std::initializer_list<std::initializer_list<int>> rows) {
    // The first row sets the width, so no later row may be longer: {{1, 2, 3}, {4, 5, 6}} gives 2
    // rows of 3. With no rows there is no first row to look at, hence the test on size before
    // begin() is dereferenced.
    Int2DArray a(int(rows.size()), rows.size() ? int(rows.begin()->size()) : 0);
    int r = 0;
    for (auto& row : rows) {
        int c = 0;
        for (int v : row) a(r, c++) = v;
        ++r;
    }
    return a;
}

TEST_F(DataStoreTest, NameNeverWrittenReadsAsNothing) {
    EXPECT_FALSE(store_.ContainsKey("never"));
    EXPECT_EQ(store_.GetString("never"), "");
    EXPECT_EQ(store_.GetInt("never"), 0);
    EXPECT_EQ(store_.GetFloat("never"), 0.0f);
    EXPECT_FALSE(store_.GetBool("never"));
    // Scalars cannot tell a missing entry from a stored zero or false, but arrays can: a missing
    // one is nullopt, while a stored empty one is an empty array.
    EXPECT_FALSE(store_.GetStringArray("never").has_value());
    EXPECT_FALSE(store_.GetIntArray("never").has_value());
    EXPECT_FALSE(store_.GetInt2DArray("never").has_value());
}

TEST_F(DataStoreTest, ScalarsAreStoredInTheirTextFormsAndSavedAtOnce) {
    store_.SetString("s", "any text, with; separators");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal
    // before the minus sign is applied.
    store_.SetInt("i", -2147483647 - 1);
    store_.SetInt("j", 40);
    store_.SetFloat("f", 0.1f);
    store_.SetFloat("g", -1234567.5f);
    store_.SetBool("t", true);
    store_.SetBool("u", false);
    Restart();  // every setter saved, so a new process sees all of it
    EXPECT_EQ(PlainText("s"), "any text, with; separators");
    EXPECT_EQ(PlainText("i"), "-2147483648");
    EXPECT_EQ(PlainText("j"), "40");
    EXPECT_EQ(PlainText("f"), "0.1");
    EXPECT_EQ(PlainText("g"), "-1234567.5");
    EXPECT_EQ(PlainText("t"), "true");
    EXPECT_EQ(PlainText("u"), "false");
    EXPECT_EQ(store_.GetString("s"), "any text, with; separators");
    EXPECT_EQ(store_.GetInt("i"), -2147483647 - 1);
    EXPECT_EQ(store_.GetFloat("f"), 0.1f);
    EXPECT_EQ(store_.GetFloat("g"), -1234567.5f);
    EXPECT_TRUE(store_.GetBool("t"));
    EXPECT_FALSE(store_.GetBool("u"));
    // Nothing readable reaches the disk.
    const std::string file = services_test::Slurp(StoreFile());
    for (const char* plain : {"any text", "2147483648", "true", "false"})
        EXPECT_EQ(file.find(plain), std::string::npos);
}

TEST_F(DataStoreTest, UnreadableNumbersAndSwitchesGiveTheirFallback) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Each text is read in three ways that fail separately. 2147483648 is one too large for an int
    // and gives 0, yet it is exact as a float; 2.5 as an int gives 0 and is not cut to 2. A switch
    // is on only for the exact text true, so neither True nor 42 turns it on.
    const Case cases[] = {
        {"12abc", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"True", 0, 0.0f, false},
        {"true", 0, 0.0f, true},
        {" 42 ", 42, 42.0f, false},
        {"+7", 7, 7.0f, false},
        {"2147483648", 0, 2147483648.0f, false},
        {"1,5", 0, 0.0f, false},
        {"2.5", 0, 2.5f, false},
    };
    for (const auto& c : cases) {
        PutPlain("x", c.text);
        EXPECT_EQ(store_.GetInt("x"), c.asInt) << c.text;
        EXPECT_EQ(store_.GetFloat("x"), c.asFloat) << c.text;
        EXPECT_EQ(store_.GetBool("x"), c.asBool) << c.text;
    }
    // The blank and the exclamation mark are outside the Base64 alphabet, so decoding itself
    // fails. The scalar getters for numbers and switches turn that into their fallback, while
    // GetString and the array getter let the exception through to the caller.
    PutRaw("x", "not base64!");
    EXPECT_EQ(store_.GetInt("x"), 0);
    EXPECT_EQ(store_.GetFloat("x"), 0.0f);
    EXPECT_FALSE(store_.GetBool("x"));
    EXPECT_THROW(store_.GetString("x"), std::invalid_argument);
    EXPECT_THROW(store_.GetIntArray("x"), std::invalid_argument);
}

TEST_F(DataStoreTest, IntArrays) {
    store_.SetIntArray("a", std::vector<int>{3, -1, 20});
    EXPECT_EQ(PlainText("a"), "3,-1,20");
    EXPECT_EQ(store_.GetIntArray("a"), (std::vector<int>{3, -1, 20}));

    // An empty array and no array differ: the first keeps the entry with an empty text, the second
    // deletes the entry.
    store_.SetIntArray("a", std::vector<int>{});
    EXPECT_TRUE(store_.ContainsKey("a"));
    EXPECT_EQ(PlainText("a"), "");
    EXPECT_EQ(store_.GetIntArray("a"), std::vector<int>{});

    store_.SetIntArray("a", std::nullopt);
    EXPECT_FALSE(store_.ContainsKey("a"));
    Restart();
    EXPECT_FALSE(store_.ContainsKey("a")) << "the deletion is on disk too";

    // Only a wholly empty text means no items. Once there is a comma, each side of it must be a
    // number, so "1," fails on its empty second item.
    for (const char* bad : {"1,,2", "1,x", ",", "1,"}) {
        PutPlain("a", bad);
        EXPECT_THROW(store_.GetIntArray("a"), std::invalid_argument) << bad;
    }
}

TEST_F(DataStoreTest, AddToArraysAppendsWithASeparator) {
    store_.AddToIntArray("n", 7);
    EXPECT_EQ(PlainText("n"), "7");
    store_.SetIntArray("m", std::vector<int>{1, 2});
    store_.AddToIntArray("m", 7);
    EXPECT_EQ(PlainText("m"), "1,2,7");
    store_.AddToStringArray("s", "x");
    store_.AddToStringArray("s", "y");
    EXPECT_EQ(store_.GetStringArray("s"), (std::vector<std::string>{"x", "y"}));
    // The separator depends on the stored text being non-empty, not on the entry being there. An
    // entry holding an empty array therefore becomes -4, not a comma followed by -4, which
    // GetIntArray would refuse.
    store_.SetIntArray("e", std::vector<int>{});
    store_.AddToIntArray("e", -4);
    EXPECT_EQ(PlainText("e"), "-4");
    // A stored text that is not Base64 is not silently replaced.
    PutRaw("r", "not base64!");
    EXPECT_THROW(store_.AddToStringArray("r", "x"), std::invalid_argument);
    EXPECT_THROW(store_.AddToIntArray("r", 1), std::invalid_argument);
}

TEST_F(DataStoreTest, StringArraysSplitAtEveryComma) {
    // Items are joined without escaping, so a comma inside an item is later taken for a separator
    // and one item comes back as two.
    store_.SetStringArray("s", std::vector<std::string>{"a,b"});
    EXPECT_EQ(store_.GetStringArray("s"), (std::vector<std::string>{"a", "b"}));
    // One empty item joins to the same text as no items at all, so it reads back as an empty
    // array. An empty item between others survives, since the commas around it mark its place.
    store_.SetStringArray("s", std::vector<std::string>{""});
    EXPECT_EQ(store_.GetStringArray("s"), std::vector<std::string>{});
    store_.SetStringArray("s", std::vector<std::string>{"x", "", "z"});
    EXPECT_EQ(PlainText("s"), "x,,z");
    EXPECT_EQ(store_.GetStringArray("s"), (std::vector<std::string>{"x", "", "z"}));
    store_.SetStringArray("s", std::nullopt);
    EXPECT_FALSE(store_.GetStringArray("s").has_value());
}

TEST_F(DataStoreTest, TwoDimensionalArrays) {
    store_.SetInt2DArray("g", Make({{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(PlainText("g"), "1,2,3;4,5,6");
    EXPECT_EQ(store_.GetInt2DArray("g"), Make({{1, 2, 3}, {4, 5, 6}}));

    // An array without rows or without columns is stored as an empty text, so its shape is lost: 2
    // by 0 comes back as 0 by 0.
    store_.SetInt2DArray("g", Int2DArray(-1, 3));
    EXPECT_EQ(PlainText("g"), "");
    store_.SetInt2DArray("g", Int2DArray(2, 0));
    EXPECT_EQ(PlainText("g"), "");
    auto empty = store_.GetInt2DArray("g");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->Rows(), 0);
    EXPECT_EQ(empty->Columns(), 0);

    PutPlain("g", "1,2;3,4,99");  // items past the first row's count are ignored
    EXPECT_EQ(store_.GetInt2DArray("g"), Make({{1, 2}, {3, 4}}));
    // The first row fixes 3 columns and the second has 1 item, so reading its second column is out
    // of range. A row that is too short throws, whereas one that is too long is cut.
    PutPlain("g", "1,2,3;4");
    EXPECT_THROW(store_.GetInt2DArray("g"), std::out_of_range);
    PutPlain("g", "1,a;3,4");
    EXPECT_THROW(store_.GetInt2DArray("g"), std::invalid_argument);

    store_.SetInt2DArray("g", std::nullopt);
    EXPECT_FALSE(store_.ContainsKey("g"));
}

TEST_F(DataStoreTest, TheKeySettingDefaultsToTheKeyOldSavesWereWrittenWith) {
    {
        services_test::ScopedEnv unset("INKWORM_STORE_KEY", nullptr);
        EXPECT_EQ(DataStore::StoreKey(), "kQ7%pL2!vR9#mT4z");
    }
    // An entry as an earlier version wrote it, scrambled with the literal key.
    engine::Preferences::Set(inkworm::Encryptor::Encrypt("LevelNumber", "kQ7%pL2!vR9#mT4z"),
                             inkworm::Encryptor::Encrypt("23", "kQ7%pL2!vR9#mT4z"));
    engine::Preferences::Save();
    Restart();
    {
        services_test::ScopedEnv unset("INKWORM_STORE_KEY", nullptr);
        EXPECT_EQ(store_.GetInt("LevelNumber"), 23);
    }
    {
        // The key is looked up again at each use, so the same store_ object changes keys with the
        // variable and needs no restart.
        services_test::ScopedEnv other("INKWORM_STORE_KEY", "another-key-0123");
        EXPECT_EQ(DataStore::StoreKey(), "another-key-0123");
        // Entry names are scrambled with the key as well as values. Under another key LevelNumber
        // is stored under a different name, so it seems absent here, and the 5 written next does
        // not overwrite the 23 that the last block reads.
        EXPECT_FALSE(store_.ContainsKey("LevelNumber"));
        store_.SetInt("LevelNumber", 5);
        EXPECT_EQ(store_.GetInt("LevelNumber"), 5);
    }
    {
        services_test::ScopedEnv empty("INKWORM_STORE_KEY", "");
        EXPECT_EQ(store_.GetInt("LevelNumber"), 23) << "an empty setting means the default key";
    }
}

TEST_F(DataStoreTest, NumberTextsIgnoreACommaLocale) {
    data_test::CommaLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be installed or built (localedef)";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the comma locale is really in force";

    store_.SetFloat("f", 1234.5f);
    store_.SetInt("i", -1234567);
    // Numbers of four digits and more show up digit grouping: a stream in the German locale would
    // write 1000 as 1.000.
    store_.SetIntArray("a", std::vector<int>{1000, -2000});
    EXPECT_EQ(PlainText("f"), "1234.5");
    EXPECT_EQ(PlainText("i"), "-1234567");
    EXPECT_EQ(PlainText("a"), "1000,-2000");
    EXPECT_EQ(store_.GetFloat("f"), 1234.5f);
    EXPECT_EQ(store_.GetInt("i"), -1234567);
    // A parser that follows the locale, as strtof does, would read 2,5 as two and a half here and
    // stop at the point in 2.5. The two texts together rule that out.
    PutPlain("f", "2,5");
    EXPECT_EQ(store_.GetFloat("f"), 0.0f) << "a comma is never a decimal separator in the store";
    PutPlain("f", "2.5");
    EXPECT_EQ(store_.GetFloat("f"), 2.5f);
}

TEST(TextForm, FloatsUseTheShortestTextThatReadsBack) {
    // A third needs its eighth digit, because 0.3333333 reads back as a different float. 0.1 has
    // to be formed from the float itself: widened to double it would show digits such as
    // 0.10000000149.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {1.0f / 3.0f, "0.33333334"},
        {1e20f, "1e+20"},
        {1e-40f, "9.99995e-41"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(inkworm::TextForm::FromFloat(value), text);
        EXPECT_EQ(inkworm::TextForm::ToFloat(text), value);
    }
    EXPECT_EQ(inkworm::TextForm::ToFloat(" 2.5\n"), 2.5f) << "blanks around are ignored";
}

TEST(TextForm, FloatTextsThatAreNotPlainDecimalsReadAsNothing) {
    // 0x1p3 and infinity are forms that strtof takes and ToFloat must refuse. 1e39 is above the
    // largest float, about 3.4e38, and gives nullopt, not an infinity. Blanks are dropped only at
    // the ends, so "1 5" fails.
    for (const char* text :
         {"", ".", "1e", "2,5", "1.5x", "0x1p3", "1 5", "--1", "1e39", "infinity"})
        EXPECT_EQ(inkworm::TextForm::ToFloat(text), std::nullopt) << '"' << text << '"';
}

}  // namespace

namespace {

TEST(DataStoreInstance, LivesOnItsOwnSceneObjectWhileAnEngineRuns) {
    services_test::TempFolder folder;
    engine::Preferences::SetBackend(
        std::make_unique<engine::FilePreferenceBackend>(folder / "preferences.txt"));
    // Taken before any engine exists in this test, so this is the instance that stands apart from
    // a scene.
    DataStore& detached = DataStore::Instance();
    detached.SetInt("LevelNumber", 4);
    {
        engine::HeadlessEngine engine;
        engine::Scenes::Register("DataStoreTestScene", [] {});
        DataStore& store = DataStore::Instance();
        EXPECT_NE(&store, &detached);
        EXPECT_EQ(store.gameObject().name(), "Singleton_DataStore");
        EXPECT_EQ(store.GetInt("LevelNumber"), 4) << "both reach the same entries";
        engine::Scenes::Load("DataStoreTestScene");
        engine.Step();
        // The instance made under the engine has to outlast a change of scene, so asking again
        // after the frame gives the same object.
        EXPECT_EQ(&DataStore::Instance(), &store);
    }
    // The engine and its scene objects end with the block, so Instance must fall back to the first
    // object and not hand out the one from the engine.
    EXPECT_EQ(&DataStore::Instance(), &detached);
}

}  // namespace
