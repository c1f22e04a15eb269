// data_folder_test.cpp: where the data folder is, and reading files in it.
#include "engine/services/data_folder.hpp"

#include <gtest/gtest.h>

#include "engine/services/preferences.hpp"
#include "tests/support/temp_folder.hpp"

using engine::DataFolder;
using services_test::ScopedEnv;

// Checks how the data folder's path is chosen and that file access stays inside it. The folder
// given to Set is process-wide state, so both tests leave it cleared with an empty string, which
// hands the choice back to the environment variables. Resolution is driven through scoped
// variables, reading through a temporary root with one file in the data folder and one beside it.
TEST(DataFolder, ResolvesOverrideThenEnvironmentThenXdgThenHome) {
    DataFolder::Set("");
    {
        ScopedEnv dir("INKWORM_DATA_DIR", nullptr), xdg("XDG_DATA_HOME", nullptr),
            home("HOME", "/home/p");
        EXPECT_EQ(DataFolder::Path(), "/home/p/.local/share/inkworm");
    }
    {
        ScopedEnv dir("INKWORM_DATA_DIR", nullptr), xdg("XDG_DATA_HOME", "/xdg/"),
            home("HOME", "/home/p");
        EXPECT_EQ(DataFolder::Path(), "/xdg/inkworm");
    }
    {
        ScopedEnv dir("INKWORM_DATA_DIR", "/custom/"), xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(DataFolder::Path(), "/custom");
        // The option outranks INKWORM_DATA_DIR: the variable still says "/custom/" here, and it
        // decides again once the option is cleared.
        engine::SetDataFolder("/from/option");
        EXPECT_EQ(DataFolder::Path(), "/from/option");
        EXPECT_EQ(engine::Preferences::DefaultFilePath(), "/from/option/preferences.txt");
        DataFolder::Set("");
        EXPECT_EQ(DataFolder::Path(), "/custom");
    }
}

TEST(DataFolder, ReadsFilesInsideAndRefusesToClimbOut) {
    services_test::TempFolder root;
    std::filesystem::create_directories(root / "data");
    services_test::Spit(root / "data/balance.json", "{}");
    services_test::Spit(root / "secret.txt", "outside");
    DataFolder::Set(root / "data");

    EXPECT_EQ(DataFolder::ReadFile("/balance.json"), "{}");
    EXPECT_EQ(DataFolder::ReadFile("balance.json"), "{}");
    EXPECT_TRUE(DataFolder::Exists("/balance.json"));
    EXPECT_FALSE(DataFolder::ReadFile("/missing.json").has_value());
    EXPECT_FALSE(DataFolder::ReadFile("/../secret.txt").has_value());
    EXPECT_FALSE(DataFolder::Exists("/../secret.txt"));
    // The first ".." only cancels "a"; the second climbs above the data folder, and the answer is
    // an empty path.
    EXPECT_EQ(DataFolder::PathOf("/a/../../secret.txt"), "");
    DataFolder::Set("");
}
