// system_opener_test.cpp: the desktop's opener is run without a shell, the address as its one
// argument: a stand-in opener on a private PATH writes down the arguments it was given.
#include "engine/backends/desktop/system_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_folder.hpp"

namespace engine {
namespace {

TEST(SystemOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    services_test::TempFolder folder;
    const std::string& dir = folder.Path();
    const std::string log = dir + "/args", opener = dir + "/opener";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << log
               << ".part\nmv " << log << ".part " << log << "\n";
    }
    ::chmod(opener.c_str(), 0755);
    // Words a shell would act on: a command separator, a substitution, quotes.
    const std::string address = "https://example.org/?a=1;touch${IFS}" + dir + "/pwned&b='$(id)'";
    std::string error;
    ASSERT_TRUE(RunOpener(opener, address, error)) << error;
    // The stand-in's own end, not a time: its file appears whole once it has run.
    for (int i = 0; i < 2000 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(log);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));

    EXPECT_FALSE(RunOpener(dir + "/no-such-opener", "https://example.org/", error));
    EXPECT_NE(error.find("no-such-opener"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
