// release_log_test.cpp: a release build prints warnings and errors only, unless INKWORM_LOG
// asks for more (ctest runs this without it).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.hpp"

TEST(ReleaseLog, PrintsWarningsAndErrorsOnlyByDefault) {
    ASSERT_EQ(std::getenv("INKWORM_LOG"), nullptr);
    EXPECT_FALSE(engine::Log::Wants(engine::LogLevel::Info));
    EXPECT_FALSE(engine::Log::Wants(engine::LogLevel::Debug));
    EXPECT_TRUE(engine::Log::Wants(engine::LogLevel::Warning));
}
