// game_options.hpp: the desktop game's command line.
#pragma once

#include <optional>
#include <string>

namespace inkworm {

// --size bounds: a window the display server and GL can always make (a larger one killed
// the X connection).
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 4096;

struct GameOptions {
    std::string screenshotPath;  // --screenshot FILE.png: write the window after --frames
    int frames = 0;              // --frames N: run N frames (fixed 1/60 s steps), then quit
    std::optional<int> level;    // --level L: store L as the level to play before booting
    std::string dataDir;         // --data-dir DIR: where the saves live (checked usable)
    // --first-frame-report: print when the first frame was shown and, at the end, the
    // resident memory (bench/first_frame.sh reads both).
    bool firstFrameReport = false;
    // --reduced-motion (or INKWORM_REDUCED_MOTION=1 in the environment): decorative slides,
    // pops and drifts give way to fades; the game's own timings stay.
    bool reducedMotion = false;
    int width = 540;
    int height = 960;
};

// Parses argv; returns nothing when the program is to exit at once with `exitStatus`: 0 after
// --help (printed), 2 after a refusal (its reason and the usage printed).
std::optional<GameOptions> ParseGameOptions(int argc, char** argv, int& exitStatus);

}  // namespace inkworm
