// main.cpp: inkworm-autoplay FROM TO [--undo] [--keys] plays every level from FROM to TO in the
// board scene; inkworm-autoplay --flow [--hint] [--keys] --from A --to B plays them through the
// whole game (with --hint, each level after the first starts with a press of the hint button).
// Both go through pointer input only, or key presses only with --keys, print one line per
// level, and exit 0 only when all were won.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/autoplay/autoplay_bot.hpp"
#include "app/autoplay/flow_bot.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/services/data_folder.hpp"

namespace {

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
    int from = 0, to = 0;  // --from and --to, or the words FROM and TO
    int words = 0;
    inkworm::autoplay::Options options;
    bool flow = false, hint = false;
    std::string dataDir;
    engine::CommandLine line(
        "inkworm-autoplay",
        {"FROM TO [--undo] [--keys]", "--flow [--hint] [--keys] --from A --to B [--data-dir DIR]"});
    line.Switch("--undo", options.undo,
                "first back the snake out by its tail and check the board is empty again")
        .Switch("--keys", options.keys,
                "play by key presses alone: arrows and WASD move the head one square, "
                "Shift+arrow, Backspace and Z back the tail out")
        .Switch("--flow", flow,
                "boot the whole game with level A stored and let each win carry it to the next "
                "level, through the fade and the reload, until B is won")
        .Switch("--hint", hint,
                "with --flow: press the hint button before any move on every level after the "
                "first and play on from where the hint left the head")
        .Number("--from", "A", 1, INT_MAX, from, "with --flow: the first level")
        .Number("--to", "B", 1, INT_MAX, to, "with --flow: the last level")
        .Option({"--data-dir", "DIR",
                 "the save folder for --flow (else $INKWORM_DATA_DIR or the default)",
                 [&dataDir](std::string_view v) {
                     dataDir = std::string(v);
                     // An empty or unusable folder must never fall back to the player's saves.
                     const std::string why = engine::DataFolder::Unusable(dataDir);
                     return why.empty() ? why : engine::CommandLine::Quoted(dataDir) + ": " + why;
                 }})
        .Words([&from, &to, &words](std::string_view word, int index) -> std::string {
            if (index > 1) return engine::CommandLine::Quoted(word) + ": only FROM and TO";
            long long n = 0;
            const std::string why = engine::CommandLine::ReadWholeNumber(word, 1, INT_MAX, n);
            if (!why.empty()) return (index == 0 ? "FROM: " : "TO: ") + why;
            (index == 0 ? from : to) = static_cast<int>(n);
            words = index + 1;
            return "";
        })
        .Note(
            "Levels are played through scripted pointer input (key presses with --keys); one "
            "line is printed a level, and the exit status is 0 only when all were won.")
        .Note(
            "With INKWORM_RANK_URL set, --flow reports each win to that rank service and ends "
            "by printing the progress dialog's figures and message (\"rank: ...\" lines).");
    const auto outcome = line.Read(std::span<char* const>(argv + 1, argv + argc));
    if (outcome != engine::CommandLine::Outcome::Run)
        return engine::CommandLine::ExitStatus(outcome);
    if (!flow) {
        for (const char* flowOnly : {"--from", "--to", "--data-dir", "--hint"})
            if (line.Given(flowOnly)) return line.Refuse(flowOnly, "goes with --flow only");
        if (words < 2) return line.Refuse(words == 0 ? "FROM" : "TO", "is needed");
        if (from > to) return line.Refuse("TO", std::to_string(to) + " is before FROM");
        engine::Log::SetQuiet(true);
        return RunBoardLevels(from, to, options);
    }
    if (options.undo) return line.Refuse("--undo", "does not go with --flow");
    if (words > 0) return line.Refuse("FROM", "with --flow the levels are --from A --to B");
    if (!line.Given("--from") || !line.Given("--to"))
        return line.Refuse("--flow", "needs --from A and --to B");
    if (from > to) return line.Refuse("--to", std::to_string(to) + " is before --from");
    engine::Log::SetQuiet(true);
    // Before anything touches the store: it opens its file on first use.
    if (line.Given("--data-dir")) {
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
