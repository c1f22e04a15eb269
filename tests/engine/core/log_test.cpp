// log_test.cpp: what the log prints and where: the level names of INKWORM_LOG, the print level
// against captures, and a printer standing in for stderr.
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keep is a free function with no state of its own, so the lines it receives land in this global.
// It outlives each test, which is why SetUp empties it.
std::vector<std::pair<engine::LogLevel, std::string>> g_printed;

void Keep(engine::LogLevel level, std::string_view text) {
    // The view is copied into a string, so the record does not depend on the logger's text after
    // the call.
    g_printed.emplace_back(level, std::string(text));
}

// Restores the print level and stderr after each test.
class LogPrinting : public testing::Test {
  protected:
    void SetUp() override {
        g_printed.clear();
        engine::Log::SetPrinter(&Keep);
    }
    void TearDown() override {
        engine::Log::SetPrinter(nullptr);
        engine::Log::SetPrintLevel(engine::LogLevel::Info);
    }
};

}  // namespace

TEST(Log, LevelNamesAreTheFourLevelsAndNothingElse) {
    using engine::LogLevel;
    // Matching is exact: "INFO" fails on case, "warn" is no short form, and the trailing space in
    // "info " is not trimmed.
    const std::vector<std::pair<std::string, std::optional<LogLevel>>> cases = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"error", LogLevel::Error}, {"INFO", std::nullopt},   {"warn", std::nullopt},
        {"", std::nullopt},         {"info ", std::nullopt}};
    for (const auto& [name, level] : cases) EXPECT_EQ(engine::Log::ParseLevel(name), level) << name;
}

TEST_F(LogPrinting, LinesBelowThePrintLevelAreNotPrintedButStillCaptured) {
    // Made before the first line is logged, so it holds all three while only two are printed.
    engine::LogCapture capture;
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    engine::Log::Info("scene loaded");
    engine::Log::Warning("store damaged");
    engine::Log::Error("no grid");
    // An assertion that ends the test, because the next checks index entries 0 and 1.
    ASSERT_EQ(g_printed.size(), 2u);
    EXPECT_EQ(g_printed[0],
              std::make_pair(engine::LogLevel::Warning, std::string("store damaged")));
    EXPECT_EQ(g_printed[1].first, engine::LogLevel::Error);
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST_F(LogPrinting, QuietPrintsNothingAtAnyLevel) {
    // TearDown does not undo quiet, so the test switches it off itself.
    engine::Log::SetQuiet(true);
    engine::Log::Error("no grid");
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(g_printed.empty());
}
