// data_folder_test.cpp: where the data folder is, and reading files in it.
#include "engine/services/data_folder.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/services/preferences.hpp"
#include "tests/support/temp_folder.hpp"

using engine::DataFolder;
using services_test::ScopedEnv;

TEST(DataFolder, ResolvesOverrideThenEnvironmentThenXdgThenHome) {
    // An empty override counts as none, which lets the environment decide in the blocks below.
    DataFolder::Set("");
    {
        ScopedEnv dir("INKWORM_DATA_DIR", nullptr), xdg("XDG_DATA_HOME", nullptr),
            home("HOME", "/home/p");
        EXPECT_EQ(DataFolder::Path(), "/home/p/.local/share/inkworm");
    }
    {
        ScopedEnv dir("INKWORM_DATA_DIR", nullptr), xdg("XDG_DATA_HOME", "/xdg/"),
            home("HOME", "/home/p");
        // XDG_DATA_HOME wins over HOME, and its trailing slash is not doubled: "/xdg/" gives
        // "/xdg/inkworm".
        EXPECT_EQ(DataFolder::Path(), "/xdg/inkworm");
    }
    {
        ScopedEnv dir("INKWORM_DATA_DIR", "/custom/"), xdg("XDG_DATA_HOME", "/xdg");
        // INKWORM_DATA_DIR names the folder itself, so no "inkworm" is appended.
        EXPECT_EQ(DataFolder::Path(), "/custom");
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
    // This file really exists beside the data folder, so the failed reads below cannot be put down
    // to a missing file.
    services_test::Spit(root / "secret.txt", "outside");
    DataFolder::Set(root / "data");

    // A leading slash means the top of the data folder, not of the file system.
    EXPECT_EQ(DataFolder::ReadFile("/balance.json"), "{}");
    EXPECT_EQ(DataFolder::ReadFile("balance.json"), "{}");
    EXPECT_TRUE(DataFolder::Exists("/balance.json"));
    EXPECT_FALSE(DataFolder::ReadFile("/missing.json").has_value());
    EXPECT_FALSE(DataFolder::ReadFile("/../secret.txt").has_value());
    EXPECT_FALSE(DataFolder::Exists("/../secret.txt"));
    // Going into a and up once is back at data; the second ".." leaves it, so the result is empty.
    EXPECT_EQ(DataFolder::PathOf("/a/../../secret.txt"), "");
    // The override is shared by the whole process and would otherwise still name the temporary
    // folder in later tests.
    DataFolder::Set("");
}

// A folder that cannot hold the saves is refused with its real cause: a read-only parent
// says so, not "No such file or directory" from the folder below it.
TEST(DataFolder, AnUnusableFolderIsRefusedWithItsRealCause) {
    services_test::TempFolder root;
    services_test::Spit(root / "file", "x");
    {
        ScopedEnv dir("INKWORM_DATA_DIR", nullptr);
        EXPECT_EQ(DataFolder::EnvironmentUnusable(), "");
    }
    const std::pair<std::string, std::string> cases[] = {
        {"", "is set but empty"},
        {root / "file", "not a folder"},
        {root / "file/below", "cannot be created"},
    };
    for (const auto& [value, reason] : cases) {
        ScopedEnv dir("INKWORM_DATA_DIR", value.c_str());
        EXPECT_NE(DataFolder::EnvironmentUnusable().find(reason), std::string::npos) << value;
    }
    {
        // Neither new nor new/data exists yet; the check itself creates both.
        ScopedEnv dir("INKWORM_DATA_DIR", (root / "new/data").c_str());
        EXPECT_EQ(DataFolder::EnvironmentUnusable(), "");
        EXPECT_TRUE(std::filesystem::is_directory(root / "new/data"));
    }

    // A read-only home: a read-only tmpfs where this process may mount, else a folder without
    // write permission (which root would write anyway).
    const std::string home = root / "home";
    std::filesystem::create_directories(home);
    const bool mounted = ::mount("tmpfs", home.c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
    // The chmod runs only if the mount failed and the process is not root. Past this condition
    // home is read-only one way or the other, and mounted tells which.
    if (!mounted && (::geteuid() == 0 || ::chmod(home.c_str(), 0500) != 0)) {
        GTEST_SKIP() << "no read-only folder can be made here";
    }
    const std::string why = DataFolder::Unusable(home + "/.local/share/inkworm");
    // The two ways fail with different system errors, so the expected text follows the one used.
    EXPECT_NE(why.find(mounted ? "Read-only file system" : "Permission denied"), std::string::npos)
        << why;
    EXPECT_EQ(why.find("No such file"), std::string::npos) << why;
    // The mount goes first, since the chmod after it must reach the real folder underneath and not
    // the read-only tmpfs. Write permission is then back for removing the folder.
    if (mounted) ::umount2(home.c_str(), MNT_DETACH);
    ::chmod(home.c_str(), 0700);
}
