// main.cpp: inkworm-autoplay FROM TO [--undo]: plays every level from FROM to TO headless
// through pointer input only, one line per level, and exits 0 only when all were won.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/autoplay/autoplay_bot.hpp"
#include "engine/core/log.hpp"

namespace {

bool ParseLevel(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && out >= 1;
}

int Usage() {
    std::fputs(
        "usage: inkworm-autoplay FROM TO [--undo]\n"
        "  plays levels FROM..TO (1 or more, FROM <= TO) through scripted pointer input\n"
        "  --undo  first backs the snake out by its tail and checks the board is empty again\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int from = 0, to = 0;
    inkworm::autoplay::Options options;
    int numbers = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--undo") {
            options.undo = true;
        } else if (numbers < 2 && ParseLevel(arg, numbers == 0 ? from : to)) {
            ++numbers;
        } else {
            return Usage();
        }
    }
    if (numbers != 2 || from > to) return Usage();

    engine::Log::SetQuiet(true);
    engine::HeadlessEngine headless;
    inkworm::autoplay::PrepareProcess();
    inkworm::autoplay::Bot bot(headless);

    int won = 0;
    for (int level = from; level <= to; ++level) {
        const inkworm::autoplay::LevelResult r = bot.Run(level, options);
        if (r.won) {
            ++won;
            std::printf("level %d: won (%d segments, %d frames)\n", level, r.segments, r.frames);
        } else {
            std::printf("level %d: LOST: %s\n", level, r.detail.c_str());
        }
    }
    const int total = to - from + 1;
    std::printf("won %d/%d levels\n", won, total);
    return won == total ? 0 : 1;
}
