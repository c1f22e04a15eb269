// resources_test.cpp: built-in resources by name and the language
// tables on top of them, with their English fallback.
#include "engine/services/resources.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "engine/core/log.hpp"
#include "engine/services/localization.hpp"
#include "tests/support/temp_folder.hpp"

using engine::Localization;
using engine::Resources;
using services_test::ScopedEnv;

namespace {

// Checks the resource registry and the language lookup built on it. Tests register small in-memory
// resources by name, and Localization then finds its tables under "localization/" plus the
// language code. The registry and the chosen language are both shared by the process, so the tests
// use their own name prefix and reset the language after each localization test.
void RegisterText(const std::string& name, const std::string& text) {
    // Resources keep the pointer, so the text must live for the rest of the process.
    static std::deque<std::string> kept;
    // A deque does not move its elements on push_back, so pointers registered earlier stay valid.
    // In a growing vector the strings would move, and short texts stored inside them with them.
    kept.push_back(text);
    Resources::Register(name, reinterpret_cast<const std::uint8_t*>(kept.back().data()),
                        kept.back().size());
}

TEST(Resources, TextAndBytesByName) {
    const std::uint8_t bytes[] = {0, 1, 2, 0xff};
    Resources::Register("test/bytes", bytes, sizeof bytes);
    RegisterText("test/text", "hello");

    auto b = Resources::LoadBytes("test/bytes");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(b->begin(), b->end()),
              std::vector<std::uint8_t>({0, 1, 2, 0xff}));
    EXPECT_EQ(Resources::LoadText("test/text"), "hello");
    EXPECT_FALSE(Resources::LoadText("test/none").has_value());
    // The prefix limits the list to this test's names, whatever else the process has registered.
    EXPECT_EQ(Resources::Names("test/"), (std::vector<std::string>{"test/bytes", "test/text"}));
    // The registry keeps only a pointer and the array is local, so the name has to go before the
    // function returns.
    Resources::Unregister("test/bytes");
    EXPECT_FALSE(Resources::Has("test/bytes"));
}

class LocalizationTables : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterText("localization/en",
                     R"({"greeting": "Hello", "onlyEnglish": "Fallback", "n": 5})");
        RegisterText("localization/de", R"({"greeting": "Grüß dich"})");
        RegisterText("localization/ru", R"({"greeting": "Привет"})");
        // A table that exists but cannot be parsed, unlike "fr", which has no table at all.
        RegisterText("localization/zz", "not json");
    }
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTables, LooksUpTheChosenLanguageAndFallsBackToEnglish) {
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Get("greeting"), "Grüß dich");
    EXPECT_EQ(Localization::Get("onlyEnglish"), "Fallback");
    Localization::SetLanguage("RU");
    EXPECT_EQ(Localization::Language(), "ru");
    EXPECT_EQ(Localization::Get("greeting"), "Привет");
    Localization::SetLanguage("fr");
    EXPECT_EQ(Localization::Get("greeting"), "Hello");

    engine::LogCapture log;
    Localization::SetLanguage("zz");
    EXPECT_EQ(Localization::Get("greeting"), "Hello");
    EXPECT_TRUE(log.Contains("not a JSON object"));
    // English has "n" as the number 5, so the lookup ends as for an unknown key and returns the
    // key itself.
    EXPECT_EQ(Localization::Get("n"), "n") << "a non-text value is no text";
    EXPECT_EQ(Localization::Get("missingEverywhere"), "missingEverywhere");
    EXPECT_TRUE(log.Contains("missingEverywhere"));
    EXPECT_FALSE(Localization::Has("missingEverywhere"));
}

TEST_F(LocalizationTables, SystemLanguageFollowsTheLocaleVariables) {
    struct Case {
        const char *inkworm, *lcAll, *lcMessages, *lang, *expected;
    };
    // Null means unset. The columns run from strongest to weakest and the first non-empty one
    // decides alone: "C.UTF-8" in LC_ALL gives "en" although Russian and German follow. In the
    // last row the empty values are passed over and LANG decides.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "ru_RU.UTF-8", "de_DE.UTF-8", "ru"},
        {nullptr, "C.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "en"},
        {nullptr, "POSIX", nullptr, nullptr, "en"},
        {"de", "ru_RU.UTF-8", nullptr, nullptr, "de"},
        {"", "", "", "ru", "ru"},
    };
    for (const auto& c : cases) {
        // All four variables are set or unset in each round, so the locale of the machine running
        // the test cannot leak in.
        ScopedEnv a("INKWORM_LANG", c.inkworm), b("LC_ALL", c.lcAll),
            m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(Localization::SystemLanguage(), c.expected) << (c.lang ? c.lang : "-");
        // Forgets the language of the previous round, so Language has to work it out from the
        // variables again.
        Localization::Reset();
        EXPECT_EQ(Localization::Language(), c.expected);
    }
}

}  // namespace
