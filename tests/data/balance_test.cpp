// balance_test.cpp: the balance configuration: the built-in resource, the accepted number
// forms, and failures that leave the game running with Init false.
#include "game/data/balance.hpp"

#include <clocale>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/resources.hpp"
#include "tests/data/data_fixture.hpp"

using inkworm::Balance;

namespace {

// Loads Balance through InitData, which takes the embedded resource, and through initData, which
// takes a JSON text, then checks the five values and the Init flag. That state is static and
// outlives a test: the fixture clears Init and sets a temporary data folder, but the five values
// stay, so a test loads before it reads them. Config splices RateUsLevel in as raw JSON, so the
// caller chooses its type as well as its value.
std::string Config(const std::string& rateUsLevel, bool withRateUsStep = true) {
    std::string s =
        R"({"InterstitialADSLevel": 1, "InterstitialADSStep": "2", "InterstitialADSLevel2": 3,
                       "RateUsLevel": )" +
        rateUsLevel;
    if (withRateUsStep) s += R"(, "RateUsStep": 9)";
    return s + R"(, "Other": [1, 2]})";
}

class BalanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Balance::Init = false;
        engine::DataFolder::Set(folder_.Path());
    }
    void TearDown() override { engine::DataFolder::Set(""); }
    services_test::TempFolder folder_;
};

TEST_F(BalanceTest, InitDataLoadsTheBuiltInResource) {
    auto builtIn = engine::Resources::LoadText("balance");
    ASSERT_TRUE(builtIn.has_value()) << "game/assets/balance.json is embedded";
    // The expected values come from the resource itself, so new numbers there need no change here.
    // get<int> throws on a JSON string, so these five must stay plain numbers in it, though
    // Balance takes digit texts too.
    auto doc = nlohmann::json::parse(*builtIn);
    // A file in the data folder with other values is not what start-up loads.
    services_test::Spit(folder_ / "balance.json", Config("777"));

    ASSERT_TRUE(Balance::InitData());
    EXPECT_TRUE(Balance::Init);
    EXPECT_EQ(Balance::InterstitialADSLevel(), doc["InterstitialADSLevel"].get<int>());
    EXPECT_EQ(Balance::InterstitialADSStep(), doc["InterstitialADSStep"].get<int>());
    EXPECT_EQ(Balance::InterstitialADSLevel2(), doc["InterstitialADSLevel2"].get<int>());
    EXPECT_EQ(Balance::RateUsLevel(), doc["RateUsLevel"].get<int>());
    EXPECT_EQ(Balance::RateUsStep(), doc["RateUsStep"].get<int>());
    EXPECT_EQ(Balance::PathToBalance(), folder_.Path() + "/balance.json");
    EXPECT_EQ(Balance::GetJsonString(false), Config("777"));
    EXPECT_EQ(Balance::GetJsonString(true), *builtIn);
}

TEST_F(BalanceTest, AcceptsWholeNumbersAsNumbersOrDigitTexts) {
    // 3.0 and 3e0 are floating-point to the JSON parser but whole in value, so they load as 3.
    // 2147483647 is the largest 32-bit int.
    const std::pair<const char*, int> accepted[] = {
        {"5", 5},   {"\"5\"", 5},   {"3.0", 3},
        {"-4", -4}, {"\"-4\"", -4}, {"2147483647", 2147483647},
        {"3e0", 3},
    };
    for (const auto& [text, value] : accepted) {
        ASSERT_TRUE(Balance::initData(Config(text))) << text;
        EXPECT_EQ(Balance::RateUsLevel(), value) << text;
        EXPECT_EQ(Balance::InterstitialADSStep(), 2);
        EXPECT_EQ(Balance::RateUsStep(), 9);
    }
}

TEST_F(BalanceTest, BadConfigurationsAreLoggedAndChangeNothing) {
    // Puts 5 in RateUsLevel, so that each refused text below has a known value to leave alone.
    ASSERT_TRUE(Balance::initData(Config("5")));
    // 2147483648 and -2147483649 lie one past either end of a 32-bit int. The last text has all
    // five fields but spells one in lower case, so names have to match by case.
    const std::string bad[] = {
        Config("5", false),  // no "RateUsStep"
        Config("3.5"),
        Config("\"5x\""),
        Config("\"\""),
        Config("null"),
        Config("true"),
        Config("2147483648"),
        Config("-2147483649"),
        Config("1e300"),
        Config("[5]"),
        "{\"RateUsLevel\": 5",  // cut short
        "[1, 2, 3]",
        "",
        "not json at all",
        R"({"rateuslevel": 1, "InterstitialADSLevel": 1, "InterstitialADSStep": 1, "InterstitialADSLevel2": 1, "RateUsStep": 1})",
    };
    for (const auto& text : bad) {
        engine::LogCapture log;
        EXPECT_FALSE(Balance::initData(text)) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        EXPECT_EQ(Balance::RateUsLevel(), 5) << "all five values or none: " << text;
        EXPECT_EQ(Balance::InterstitialADSLevel(), 1) << text;
    }
    // SetUp cleared Init and this test never calls InitData, so a good load through initData must
    // not leave the flag set.
    EXPECT_FALSE(Balance::Init);
}

TEST_F(BalanceTest, MissingBuiltInResourceLeavesInitFalse) {
    auto builtIn = engine::Resources::LoadBytes("balance");
    ASSERT_TRUE(builtIn.has_value());
    engine::Resources::Unregister("balance");
    engine::LogCapture log;
    EXPECT_FALSE(Balance::InitData());
    EXPECT_FALSE(Balance::Init);
    EXPECT_TRUE(log.Contains("balance"));
    engine::Resources::Register("balance", builtIn->data(), builtIn->size());
    EXPECT_TRUE(Balance::InitData());
}

TEST_F(BalanceTest, AfterInitDataNumbersFormatWithAPointWhateverTheLocale) {
    data_test::CommaLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be installed or built (localedef)";
    ASSERT_TRUE(Balance::InitData());
    char text[16];
    std::snprintf(text, sizeof text, "%g", 0.5);
    EXPECT_STREQ(text, "0.5");
    // A stream takes the global C++ locale when it is constructed, so this one has to be made
    // after InitData. snprintf follows the C locale instead, which is why both are checked.
    std::ostringstream stream;
    stream << 0.5;
    EXPECT_EQ(stream.str(), "0.5");
}

}  // namespace
