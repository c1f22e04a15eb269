// fuzz_seeds_test.cpp: the fuzzers' seed files in fuzz/seeds/ still reach the paths past the
// checks: every seed store passes its checksum, and the balance seeds load (or are refused)
// as they say. A format change that left the seeds behind would fail here, not silently
// leave the fuzzers short of the code they are meant to reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/preferences.hpp"
#include "engine/services/resources.hpp"
#include "game/data/balance.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

std::vector<std::filesystem::path> Seeds(const std::string& target) {
    std::vector<std::filesystem::path> out;
    const auto dir = std::filesystem::path(INKWORM_SOURCE_DIR) / "fuzz/seeds" / target;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

TEST(FuzzSeeds, EveryPreferenceStoreSeedPassesItsChecks) {
    const auto seeds = Seeds("fuzz_preferences_file");
    ASSERT_GE(seeds.size(), 2u);
    for (const auto& seed : seeds) {
        engine::PreferenceMap map;
        std::string why;
        EXPECT_TRUE(engine::FilePreferenceBackend::Parse(services_test::Slurp(seed), map, why))
            << seed << ": " << why;
    }
}

TEST(FuzzSeeds, BalanceSeedsAndTheBuiltInBalanceLoadOrAreRefusedAsNamed) {
    const auto builtIn = engine::Resources::LoadText("balance");
    ASSERT_TRUE(builtIn.has_value());
    EXPECT_TRUE(inkworm::Balance::initData(*builtIn)) << "scripts/fuzz seeds it too";
    int loads = 0;
    for (const auto& seed : Seeds("fuzz_balance")) {
        const bool refused = seed.filename().string().find("missing") != std::string::npos ||
                             seed.filename().string().find("wrong") != std::string::npos;
        const bool loaded = inkworm::Balance::initData(services_test::Slurp(seed));
        EXPECT_EQ(loaded, !refused) << seed;
        loads += loaded;
    }
    EXPECT_GE(loads, 1);
    inkworm::Balance::initData(*builtIn);
}

}  // namespace
