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

// The progress dialog's share is of the players ahead of the player ((H - 1) / A), and its
// count after the text is of them too, so the sentence that carries the share must say "ahead
// of you". The other text is shown both with no data and to the leading player: it may only
// say that nobody is known to be ahead.
TEST(LocalizationTables, ProgressTextsSayWhatTheirNumbersAre) {
    struct Case {
        const char* language;
        const char* aheadOfYou;  // in the sentence with the share
        const char* inverse;     // the player ahead of the others: the opposite meaning
        const char* nobody;      // in the text for the leader or for no data
    } cases[] = {
        {"en", "are ahead of you", "You are ahead", "No player"},
        {"de", "liegen vor dir", "besser als", "niemand"},
        {"ru", "опережают вас", "Вы опережаете", "никто"},
    };
    for (const Case& c : cases) {
        const auto table = nlohmann::json::parse(
            *engine::Resources::LoadText(std::string("localization/") + c.language));
        const std::string info = table["progressInfo"].get<std::string>();
        const std::string withShare = info.substr(0, info.find('.', info.find("{0}")));
        EXPECT_NE(withShare.find(c.aheadOfYou), std::string::npos) << c.language << ": " << info;
        EXPECT_EQ(info.find(c.inverse), std::string::npos) << c.language << ": " << info;
        EXPECT_NE(table["progressInfo2"].get<std::string>().find(c.nobody), std::string::npos)
            << c.language << ": " << table["progressInfo2"];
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
