// bench_levels: cost of generating the game's first 3000 levels, against the cost of their
// draws alone and of a draw that formats its value with snprintf and cuts a std::string.
// Goals: project draw <= 0.3 x naive draw; generator <= 1.3 x (draws x project draw).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/fixed_iterations.hpp"
#include "game/levels/level_builder.hpp"
#include "game/levels/pseudorandom.hpp"

namespace {

using inkworm::LevelBuilder;

std::int32_t naiveDraw(std::int32_t key, std::int32_t counter) {
    const double c = inkworm::pseudoRandomValue(key, counter);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", c);
    const std::string text(buf);
    const auto p = text.find('.');
    if (p == std::string::npos) return 0;
    return std::stoi(text.substr(p + 1, p + 4));
}

// The keys and counters of the game: levels 3..3000, counters 1..300.
template <std::int32_t (*Draw)(std::int32_t, std::int32_t)>
void drawLoop(benchmark::State& state) {
    constexpr int kBatch = 1000;
    std::int32_t key = 3;
    std::int32_t counter = 1;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int i = 0; i < kBatch; ++i) {
            sum += Draw(key, counter);
            if (++counter > 300) counter = 1;
            if (++key > 3000) key = 3;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_draw"] = benchmark::Counter(
        kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NaiveDraw(benchmark::State& state) {
    drawLoop<naiveDraw>(state);
}
void BM_ProjectDraw(benchmark::State& state) {
    drawLoop<inkworm::pseudoRandomDraw>(state);
}

void BM_GenerateLevels3To3000(benchmark::State& state) {
    std::int64_t draws = 0;
    for (auto _ : state) {
        LevelBuilder::MAX_COLORS = 6;
        draws = 0;
        for (std::int32_t n = 3; n <= 3000; ++n) {
            auto level = LevelBuilder::buildLevel(n);
            draws += LevelBuilder::nextInt;  // buildLevel(n) counts from 0
            benchmark::DoNotOptimize(level);
        }
    }
    state.counters["per_level"] = benchmark::Counter(
        2998, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_draw"] = benchmark::Counter(
        static_cast<double>(draws),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["draws_per_level"] = static_cast<double>(draws) / 2998.0;
}

INKWORM_BENCHMARK(BM_NaiveDraw);
INKWORM_BENCHMARK(BM_ProjectDraw);
INKWORM_BENCHMARK(BM_GenerateLevels3To3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
