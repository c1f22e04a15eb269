// main.cpp: inkworm-autoplay FROM TO [--undo] [--keys] plays every level from FROM to TO in the
// board scene; inkworm-autoplay --flow [--hint] [--keys] --from A --to B plays them through the
// whole game (with --hint, each level after the first starts with a press of the hint button).
// Both go through pointer input only, or key presses only with --keys, print one line per
// level, and exit 0 only when all were won.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/autoplay/autoplay_bot.hpp"
#include "app/autoplay/flow_bot.hpp"
#include "engine/core/log.hpp"
#include "engine/services/data_folder.hpp"

namespace {

bool ParseLevel(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && out >= 1;
}

int Usage() {
    std::fputs(
        "usage: inkworm-autoplay FROM TO [--undo] [--keys]\n"
        "       inkworm-autoplay --flow [--hint] [--keys] --from A --to B [--data-dir DIR]\n"
        "  plays levels FROM..TO (1 or more, FROM <= TO) through scripted pointer input\n"
        "  --undo      first backs the snake out by its tail and checks the board is empty again\n"
        "  --keys      plays by key presses alone: arrows and WASD move the head one square,\n"
        "              Shift+arrow, Backspace and Z back the tail out\n"
        "  --flow      boots the whole game with level A stored and lets each win carry it to\n"
        "              the next level, through the fade and the reload, until B is won\n"
        "  --hint      with --flow: presses the hint button before any move on every level\n"
        "              after the first and plays on from where the hint left the head\n"
        "  --data-dir  the save folder for --flow (else $INKWORM_DATA_DIR or the default)\n"
        "  with INKWORM_RANK_URL set, --flow reports each win to that rank service and ends by\n"
        "  printing the progress dialog's figures and message (\"rank: ...\" lines)\n",
        stderr);
    return 2;
}

int RunBoardLevels(int from, int to, const inkworm::autoplay::Options& options) {
    engine::HeadlessEngine headless;
    inkworm::autoplay::PrepareProcess();
    inkworm::autoplay::Bot bot(headless);
    std::int64_t won = 0;
    // Counted in 64 bits: a range ending on the last level must stop there, not wrap around.
    for (std::int64_t next = from; next <= to; ++next) {
        const int level = static_cast<int>(next);
        const inkworm::autoplay::LevelResult r = bot.Run(level, options);
        if (r.won) {
            ++won;
            std::printf("level %d: won (%d segments, %d frames)\n", level, r.segments, r.frames);
        } else {
            std::printf("level %d: LOST: %s\n", level, r.detail.c_str());
        }
    }
    const std::int64_t total = std::int64_t{to} - from + 1;
    std::printf("won %lld/%lld levels\n", static_cast<long long>(won),
                static_cast<long long>(total));
    return won == total ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int from = 0, to = 0;
    inkworm::autoplay::Options options;
    bool flow = false, hint = false, haveFrom = false, haveTo = false;
    std::string dataDir;
    bool haveDataDir = false;
    int numbers = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--undo") {
            options.undo = true;
        } else if (arg == "--keys") {
            options.keys = true;
        } else if (arg == "--flow") {
            flow = true;
        } else if (arg == "--hint") {
            hint = true;
        } else if (arg == "--from" && hasValue && ParseLevel(argv[i + 1], from)) {
            haveFrom = true;
            ++i;
        } else if (arg == "--to" && hasValue && ParseLevel(argv[i + 1], to)) {
            haveTo = true;
            ++i;
        } else if (arg == "--data-dir" && hasValue) {
            dataDir = argv[++i];
            haveDataDir = true;
            // An empty or unusable folder must never fall back to the player's own saves.
            if (const std::string why = engine::DataFolder::Unusable(dataDir); !why.empty()) {
                std::fprintf(stderr, "inkworm-autoplay: --data-dir \"%s\": %s\n", dataDir.c_str(),
                             why.c_str());
                return Usage();
            }
        } else if (numbers < 2 && ParseLevel(arg, numbers == 0 ? from : to)) {
            ++numbers;
        } else {
            return Usage();
        }
    }
    engine::Log::SetQuiet(true);
    if (!flow) {
        if (numbers != 2 || haveFrom || haveTo || haveDataDir || hint || from > to) return Usage();
        return RunBoardLevels(from, to, options);
    }
    if (numbers != 0 || !haveFrom || !haveTo || options.undo || from > to) return Usage();
    // Before anything touches the store: it opens its file on first use.
    if (haveDataDir) {
        engine::DataFolder::Set(dataDir);
    } else if (const std::string why = engine::DataFolder::EnvironmentUnusable(); !why.empty()) {
        std::fprintf(stderr, "inkworm-autoplay: %s\n", why.c_str());
        return 1;
    }
    inkworm::autoplay::FlowOptions flowOptions;
    flowOptions.from = from;
    flowOptions.to = to;
    flowOptions.step = options.step;
    flowOptions.hint = hint;
    flowOptions.keys = options.keys;
    return inkworm::autoplay::RunFlow(flowOptions);
}
