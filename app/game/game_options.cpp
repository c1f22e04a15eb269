// game_options.cpp: parsing of the desktop game's command line.
#include "app/game/game_options.hpp"

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/command_line.hpp"
#include "engine/services/data_folder.hpp"

namespace inkworm {

// Turns argv into a GameOptions by registering each option with a CommandLine that writes straight
// into the fields of `o`. The environment supplies a starting value first, then Read goes through
// the words, and the rules that depend on which options were given come last. exitStatus is
// written only on the paths that return nothing.
std::optional<GameOptions> ParseGameOptions(int argc, char** argv, int& exitStatus) {
    GameOptions o;
    // Only the exact text "1" turns this on; "true" or "0" leaves it off.
    if (const char* env = std::getenv("INKWORM_REDUCED_MOTION"))
        o.reducedMotion = std::string_view(env) == "1";
    // The --size handler holds this string by reference, so it has to outlive Read below.
    const std::string side =
        std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
    engine::CommandLine line("inkworm", {"[--level L] [--size WxH] [--data-dir DIR] "
                                         "[--reduced-motion] [--screenshot FILE.png --frames N] "
                                         "[--first-frame-report]"});
    // Number needs an int to write to, so the optional is filled here with 0 even if --level never
    // comes.
    line.Number("--level", "L", 1, INT_MAX, o.level.emplace(),
                "store L as the level to play, then start")
        .Option(
            {"--size", "WxH", "the window's size in pixels, " + side + " each (540x960)",
             [&o, &side](std::string_view v) -> std::string {
                 const auto x = v.find('x');
                 long long w = 0, h = 0;
                 // The npos test must come first: for "800", x + 1 would wrap to 0 and the whole
                 // text would be read as the height.
                 if (x == std::string_view::npos ||
                     !engine::CommandLine::ReadWholeNumber(v.substr(0, x), 1, INT_MAX, w).empty() ||
                     !engine::CommandLine::ReadWholeNumber(v.substr(x + 1), 1, INT_MAX, h).empty())
                     return engine::CommandLine::Quoted(v) + " is not WIDTHxHEIGHT";
                 // Both bounds are allowed: 64x4096 passes, while 63x960 is a well-formed size but
                 // refused.
                 if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide ||
                     h > kMaxWindowSide)
                     return engine::CommandLine::Quoted(v) + ": each side must be " + side;
                 o.width = static_cast<int>(w);
                 o.height = static_cast<int>(h);
                 return "";
             }})
        .Option({"--data-dir", "DIR",
                 "where the saves live (else $INKWORM_DATA_DIR or the default)",
                 [&o](std::string_view v) {
                     // main takes an empty dataDir for no --data-dir at all, so an empty DIR has
                     // to go through the check too.
                     o.dataDir = std::string(v);
                     // An empty or unusable folder must never fall back to the player's saves.
                     const std::string why = engine::DataFolder::Unusable(o.dataDir);
                     return why.empty() ? why : engine::CommandLine::Quoted(o.dataDir) + ": " + why;
                 }})
        .Switch("--reduced-motion", o.reducedMotion,
                "fades instead of slides, pops and drifts (or INKWORM_REDUCED_MOTION=1)")
        .Text("--screenshot", "FILE.png", o.screenshotPath,
              "write the window to FILE.png after --frames, then quit")
        .Number("--frames", "N", 1, INT_MAX, o.frames, "run N frames of 1/60 s, then quit")
        .Switch("--first-frame-report", o.firstFrameReport,
                "print when the first frame was shown and, at the end, the memory used")
        .Note(
            "INKWORM_LOG=debug|info|warning|error chooses what the log prints (a release "
            "build: warnings and errors).");
    const auto outcome = line.Read(std::span<char* const>(argv + 1, argv + argc));
    if (outcome != engine::CommandLine::Outcome::Run) {
        exitStatus = engine::CommandLine::ExitStatus(outcome);
        return std::nullopt;
    }
    // Without this a plain start would reach main with level 0 and store it as the player's level.
    if (!line.Given("--level")) o.level.reset();
    // main looks at the screenshot path only when frames is above 0. Asked after Read, so the two
    // options may come in either order.
    if (line.Given("--screenshot") && !line.Given("--frames")) {
        exitStatus = line.Refuse("--screenshot", "needs --frames N");
        return std::nullopt;
    }
    return o;
}

}  // namespace inkworm
