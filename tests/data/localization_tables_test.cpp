// localization_tables_test.cpp: the game's built-in language tables: every language has
// every term, and each text has the parts and placeholders that the game splits and fills.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/localization.hpp"
#include "engine/services/resources.hpp"
#include "game/data/text_forms.hpp"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(LocalizationTables, EveryLanguageHasEveryTermInTheShapeTheGameUses) {
    const auto languages = engine::Localization::Languages();
    ASSERT_GE(languages.size(), 2u);
    const auto english = nlohmann::json::parse(*engine::Resources::LoadText("localization/en"));
    for (const auto& language : languages) {
        SCOPED_TRACE(language);
        const auto table =
            nlohmann::json::parse(*engine::Resources::LoadText("localization/" + language));
        for (const auto& [term, text] : english.items()) {
            ASSERT_TRUE(table.contains(term)) << term;
            EXPECT_TRUE(table[term].is_string()) << term;
        }
        using inkworm::TextForm::Split;
        const auto complete = Split(table["gameScene_levelComplete"].get<std::string>(), '_');
        size_t withNumber = 0;
        for (const auto& part : complete) {
            EXPECT_FALSE(part.empty());
            withNumber += Count(part, "{0}") > 0;
            EXPECT_EQ(Count(part, "{1}"), 0u) << part;
        }
        EXPECT_GE(withNumber, 1u);
        const auto noSpace = Split(table["gameScene_noFreeSpace"].get<std::string>(), '_');
        ASSERT_GE(noSpace.size(), 2u);
        EXPECT_FALSE(noSpace[0].empty());
        EXPECT_FALSE(noSpace[1].empty());
        const auto rate = Split(table["rateUsInfo"].get<std::string>(), ';');
        EXPECT_GE(rate.size(), 2u);
        for (const auto& part : rate) EXPECT_FALSE(part.empty());
        EXPECT_EQ(Count(table["progressInfo"].get<std::string>(), "{0}"), 1u);
        EXPECT_EQ(Count(table["progressInfo2"].get<std::string>(), "{0}"), 0u);
    }
}

TEST(LocalizationTables, GermanAndRussianTextsAreServedAsUtf8) {
    engine::Localization::SetLanguage("de");
    EXPECT_NE(engine::Localization::Get("gameScene_levelComplete").find("gelöst"),
              std::string::npos);
    engine::Localization::SetLanguage("ru");
    EXPECT_NE(engine::Localization::Get("gameScene_levelComplete").find("Уровень"),
              std::string::npos);
    engine::Localization::Reset();
}

}  // namespace
