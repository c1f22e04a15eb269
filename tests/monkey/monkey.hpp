// monkey.hpp: a seeded monkey over the whole headless game: random presses, drags, releases,
// button taps and the Android back key, with the game's invariants checked after every frame.
#pragma once

#include <cstdint>
#include <string>

namespace inkworm::monkey {

struct Config {
    std::int64_t frames = 3000;
    std::uint64_t seed = 1;
    // Report a line per level played.
    bool verbose = false;
    // Also a line per button tap and per change of the stored level, to replay a failure.
    bool trace = false;
};

struct Report {
    bool ok = true;
    std::int64_t frames = 0;
    int levelsStarted = 0;  // level starts seen, reloads after restarts and failures included
    int levelsWon = 0;
    // On failure: the seed, the level, the frame and the broken rule with the state.
    std::string failure;
};

Report Run(const Config& config);

}  // namespace inkworm::monkey
