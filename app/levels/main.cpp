// inkworm-levels: prints levels FROM..TO made in one process (or each from a fresh generator
// state with --fresh), as drawings or, with --json, as one JSON object a line.
#include <cstdio>
#include <string_view>
#include <vector>

#include "game/levels/level_text.hpp"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto options = inkworm::parseLevelToolArgs(args);
    if (!options) {
        std::fwrite(inkworm::kLevelToolUsage.data(), 1, inkworm::kLevelToolUsage.size(), stderr);
        return 2;
    }
    // A closed or full output must not pass for success, and nothing more is made after the
    // first write that failed.
    const bool ok = inkworm::writeLevels(*options, [](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    });
    if (!ok || std::fflush(stdout) != 0) {
        std::fputs("inkworm-levels: the output could not be written\n", stderr);
        return 1;
    }
    return 0;
}
