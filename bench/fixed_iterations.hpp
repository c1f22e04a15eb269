// fixed_iterations.hpp: lets a measuring script run every benchmark an exact number of times
// (INKWORM_BENCH_ITERATIONS=N), so instruction counts of two runs can be told apart by
// iterations alone; without the variable the library picks the counts as usual.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace inkworm::bench {

inline void FixedIterationsFromEnvironment(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("INKWORM_BENCH_ITERATIONS")) {
        const long count = std::strtol(n, nullptr, 10);
        if (count > 0) b->Iterations(count);
    }
}

}  // namespace inkworm::bench

// BENCHMARK(f) with the iterations fixed when the script asks for it.
#define INKWORM_BENCHMARK(f) BENCHMARK(f)->Apply(::inkworm::bench::FixedIterationsFromEnvironment)
