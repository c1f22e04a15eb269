// Tests of the text form of a saved position: it reads back what it wrote, and anything else is
// refused whole.
#include "game/rules/saved_text.hpp"

#include <gtest/gtest.h>

namespace inkworm::rules {
namespace {

TEST(RulesSavedText, WhatIsWrittenReadsBack) {
    for (const SavedPosition& saved :
         {SavedPosition{false, {}}, SavedPosition{true, {}},
          SavedPosition{true, {{3, 1}, {2, 1}, {-1, 20}, {123456, 0}}}}) {
        const std::string text = SavedPositionText(saved);
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseSavedPosition(text), saved);
    }
    EXPECT_EQ(SavedPositionText({true, {{3, 1}, {2, 1}}}), "1:3,1 2,1");
}

TEST(RulesSavedText, DamagedTextIsRefused) {
    for (const char* text : {"", "1", "2:", "1:3", "1:3,", "1:3,1 ", "1:3,1  2,1", "1:a,1",
                             "1:3,1,2", "1:3;1", "1: 3,1", "1:99999999,1", "0:3,1x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseSavedPosition(text));
    }
}

}  // namespace
}  // namespace inkworm::rules
