// json_text_test.cpp: JSON text read through the plain reader alone gives what
// nlohmann::json::parse gives, the failures included.
#include "engine/services/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        R"({"a": [1, 2.5, -3e2, true, null], "b": {"c": "d\u00e9"}})", "  [ ]  ", "\"text\"", "17",
        // Malformed, cut short, or with something after the value.
        "", "{", R"({"a": })", "[1, 2,]", "{} {}", "1 x", "nul"};
    return texts;
}

TEST(JsonText, ReadsAsParseDoesWithoutExceptions) {
    for (const auto& text : Texts()) {
        SCOPED_TRACE(text);
        const auto expected = nlohmann::json::parse(text, nullptr, false);
        const auto got = engine::ParseJson(text, false);
        EXPECT_EQ(got.is_discarded(), expected.is_discarded());
        if (!expected.is_discarded()) {
            EXPECT_EQ(got, expected);
        }
    }
}

// The document read, or the refusal's message.
template <class Read>
std::string Outcome(Read read) {
    try {
        return read().dump();
    } catch (const nlohmann::json::parse_error& e) {
        return std::string("refused: ") + e.what();
    }
}

TEST(JsonText, ThrowsWhereParseThrows) {
    for (const auto& text : Texts()) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Outcome([&] { return engine::ParseJson(text, true); }),
                  Outcome([&] { return nlohmann::json::parse(text); }));
    }
}

}  // namespace
