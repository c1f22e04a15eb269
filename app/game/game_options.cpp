// game_options.cpp: parsing of the desktop game's command line.
#include "app/game/game_options.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/data_folder.hpp"

namespace inkworm {
namespace {

// Succeeds only when the whole text is one integer that fits an int. "12" passes; "", "+5", " 7"
// and "12x" fail. For "12x" the conversion stops at the x with out already set to 12, so callers
// must not use out after a false result.
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: inkworm [--screenshot FILE.png --frames N] [--level L] "
                 "[--data-dir DIR] [--size WxH, %d to %d each] [--reduced-motion] "
                 "[--first-frame-report]\n",
                 kMinWindowSide, kMaxWindowSide);
}

}  // namespace

std::optional<GameOptions> ParseGameOptions(int argc, char** argv) {
    GameOptions o;
    // Read before the arguments, so the flag can switch reduced motion on but nothing on the
    // command line can switch it off. Values other than "1" leave it off.
    if (const char* env = std::getenv("INKWORM_REDUCED_MOTION"))
        o.reducedMotion = std::string_view(env) == "1";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--first-frame-report") {
            o.firstFrameReport = true;
            continue;
        }
        if (arg == "--reduced-motion") {
            o.reducedMotion = true;
            continue;
        }
        bool hasValue = i + 1 < argc;
        std::string_view value = hasValue ? argv[i + 1] : "";
        if (arg == "--screenshot" && hasValue) {
            o.screenshotPath = value;
        } else if (arg == "--frames" && hasValue && ParseInt(value, o.frames) && o.frames > 0) {
        } else if (arg == "--level" && hasValue) {
            // Parsed into a plain int because o.level is an optional that stays empty unless
            // --level was given.
            int level = 0;
            if (!ParseInt(value, level) || level < 1) {
                PrintUsage();
                return std::nullopt;
            }
            o.level = level;
        } else if (arg == "--data-dir" && hasValue) {
            o.dataDir = value;
            // An empty or unusable folder must never fall back to the player's own saves.
            if (const std::string why = engine::DataFolder::Unusable(o.dataDir); !why.empty()) {
                std::fprintf(stderr, "inkworm: --data-dir \"%s\": %s\n", o.dataDir.c_str(),
                             why.c_str());
                PrintUsage();
                return std::nullopt;
            }
        } else if (arg == "--size" && hasValue) {
            // For "540x960" the x is at index 3, giving "540" and "960". A missing side or a
            // second x leaves text that ParseInt refuses, and the bounds are tested only after
            // both numbers were read.
            auto x = value.find('x');
            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), o.width) ||
                !ParseInt(value.substr(x + 1), o.height) || o.width < kMinWindowSide ||
                o.height < kMinWindowSide || o.width > kMaxWindowSide ||
                o.height > kMaxWindowSide) {
                PrintUsage();
                return std::nullopt;
            }
        } else {
            PrintUsage();
            return std::nullopt;
        }
        // Steps over the value just used. The flags without a value continue earlier and so never
        // reach this.
        ++i;
    }
    // Zero frames can only mean that --frames was not given, since its branch demands a positive
    // number. Checked after the loop so the two options may come in either order.
    if (!o.screenshotPath.empty() && o.frames == 0) {
        std::fprintf(stderr, "inkworm: --screenshot needs --frames N\n");
        return std::nullopt;
    }
    return o;
}

}  // namespace inkworm
