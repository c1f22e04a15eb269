// preference_save.cpp: what one save costs the main thread now that every released move saves
// the snake's position: a store of a player's size (the game's entries and a long position),
// saved into a folder under /tmp or $INKWORM_BENCH_DIR (point it at the disk to measure). Each
// save takes the folder's lock, reads the store back, writes the spare and the store with
// fsync. The decode of a damaged store is measured beside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/preferences.hpp"

namespace {

std::string BenchFolder() {
    const char* base = std::getenv("INKWORM_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/inkworm-bench-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void FillLikeAPlayer() {
    for (int i = 0; i < 12; ++i)
        engine::Preferences::Set("entry" + std::to_string(i), "dmFsdWUgb2YgYW4gZW50cnk=");
    std::string walk = "1:";
    for (int i = 0; i < 60; ++i) walk += std::to_string(i % 9) + "," + std::to_string(i % 7) + " ";
    engine::Preferences::Set("LevelPosition", walk);
}

void BM_SaveAfterAMove(benchmark::State& state) {
    const std::string folder = BenchFolder();
    engine::Preferences::SetBackend(
        std::make_unique<engine::FilePreferenceBackend>(folder + "/preferences.txt"));
    FillLikeAPlayer();
    engine::Preferences::Save();
    int move = 0;
    for (auto _ : state) {
        engine::Preferences::Set("LevelPosition", "1:" + std::to_string(++move));
        if (!engine::Preferences::Save()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAfterAMove)->Unit(benchmark::kMillisecond);

void BM_DecodeADamagedStore(benchmark::State& state) {
    engine::PreferenceMap values;
    for (int i = 0; i < 20; ++i) values["entry" + std::to_string(i)] = std::string(40, 'a' + i);
    std::string text = engine::PreferenceText::Format(values);
    text[text.size() / 2] ^= 0x04;
    for (auto _ : state) benchmark::DoNotOptimize(engine::PreferenceText::Decode(text));
}
BENCHMARK(BM_DecodeADamagedStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
