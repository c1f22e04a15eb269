// main.cpp: inkworm-monkey FRAMES [SEED] [--data-dir DIR] [--verbose|--trace]: runs the seeded
// monkey over the headless game; exits 0 when no invariant broke, and prints the seed, level and
// frame of the first one that did.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/services/data_folder.hpp"
#include "tests/monkey/monkey.hpp"

namespace {

template <class T>
bool Parse(std::string_view text, T& out) {
    auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && at == text.data() + text.size();
}

int Usage() {
    std::fputs("usage: inkworm-monkey FRAMES [SEED] [--data-dir DIR] [--verbose|--trace]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    inkworm::monkey::Config config;
    std::string dataDir;
    bool haveDataDir = false;
    int numbers = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
            haveDataDir = true;
            // An empty or unusable folder must never fall back to the player's own saves.
            if (const std::string why = engine::DataFolder::Unusable(dataDir); !why.empty()) {
                std::fprintf(stderr, "inkworm-monkey: --data-dir \"%s\": %s\n", dataDir.c_str(),
                             why.c_str());
                return Usage();
            }
        } else if (arg == "--verbose") {
            config.verbose = true;
        } else if (arg == "--trace") {
            config.verbose = config.trace = true;
        } else if ((numbers == 0 && Parse(arg, config.frames) && config.frames > 0) ||
                   (numbers == 1 && Parse(arg, config.seed))) {
            ++numbers;
        } else {
            return Usage();
        }
    }
    if (numbers == 0) return Usage();
    // A fresh save for every run, so a seed replays the same game from level 1.
    if (!haveDataDir) {
        if (const std::string why = engine::DataFolder::EnvironmentUnusable(); !why.empty()) {
            std::fprintf(stderr, "inkworm-monkey: %s\n", why.c_str());
            return 1;
        }
    }
    if (haveDataDir) {
        engine::DataFolder::Set(dataDir);
        std::remove(engine::DataFolder::PathOf("/preferences.txt").c_str());
        std::remove(engine::DataFolder::PathOf("/preferences.txt.bak").c_str());
    }
    engine::Log::SetQuiet(true);
    const inkworm::monkey::Report r = inkworm::monkey::Run(config);
    std::printf("monkey seed %llu: %lld frames, %d level starts, %d levels won\n",
                static_cast<unsigned long long>(config.seed), static_cast<long long>(r.frames),
                r.levelsStarted, r.levelsWon);
    if (!r.ok) {
        std::printf("FAILED: %s\n", r.failure.c_str());
        return 1;
    }
    return 0;
}
