// test_main.cpp: the main of every test binary. Each run gets a fresh, private data folder,
// so no test ever reads or writes a player's real saves, and parallel runs never share one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "inkworm-test-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    setenv("INKWORM_DATA_DIR", folder.c_str(), 1);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
