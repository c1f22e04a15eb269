// inkworm-levels: prints levels FROM..TO made in one process (or each from a fresh generator
// state with --fresh), as drawings or, with --json, as one JSON object a line.
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/command_line.hpp"
#include "game/levels/level_text.hpp"

int main(int argc, char** argv) {
    inkworm::LevelToolOptions options;
    engine::CommandLine line("inkworm-levels", {"FROM [TO] [--json] [--fresh]"});
    line.Switch("--json", options.json, "one JSON object a line instead of drawings")
        .Switch("--fresh", options.fresh,
                "each level from the generator state of a new process, not after the one before")
        .Words([&options](std::string_view word, int index) -> std::string {
            if (index > 1) return engine::CommandLine::Quoted(word) + ": at most FROM and TO";
            long long n = 0;
            // The game plays levels 1 and up: no other number is a level.
            const std::string why = engine::CommandLine::ReadWholeNumber(word, 1, INT_MAX, n);
            if (!why.empty()) return (index == 0 ? "FROM: " : "TO: ") + why;
            (index == 0 ? options.from : options.to) = static_cast<std::int32_t>(n);
            return "";
        })
        .Note("FROM and TO are level numbers, 1 to " + std::to_string(INT_MAX) +
              "; TO defaults to FROM.");
    const auto outcome = line.Read(std::span<char* const>(argv + 1, argv + argc));
    if (outcome != engine::CommandLine::Outcome::Run)
        return engine::CommandLine::ExitStatus(outcome);
    if (options.from == 0) return line.Refuse("FROM", "the first level to print is needed");
    if (options.to == 0) options.to = options.from;
    if (options.to < options.from)
        return line.Refuse("TO", std::to_string(options.to) + " is before FROM (" +
                                     std::to_string(options.from) + ")");
    // A closed or full output must not pass for success, and nothing more is made after the
    // first write that failed.
    const bool ok = inkworm::writeLevels(options, [](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    });
    if (!ok || std::fflush(stdout) != 0) {
        std::fputs("inkworm-levels: the output could not be written\n", stderr);
        return 1;
    }
    return 0;
}
