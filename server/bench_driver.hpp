// bench_driver.hpp: `inkworm-rank bench`: loads a running service over loopback with many
// keep-alive connections: first as fast as it answers (its peak), then at a fixed offered rate
// below it, each request timed from when it was due to be sent, so a stall counts in full.
#pragma once

#include <cstdint>
#include <string>

namespace inkworm::rank {

struct BenchOptions {
    std::string url = "http://127.0.0.1:8088";
    std::int64_t players = 1000000;
    double seconds = 10;
    int connections = 64;
    int threads = 4;
    std::string salt;
    // Only the phase named runs ("posts", "reads", or "health": the HTTP layer alone); empty:
    // posts, then reads.
    std::string phase;
    // After the peak, the same requests offered at this fraction of it; 0: the peak only.
    double openAt = 0.8;
};

// The id of benchmark player `index`: the same for the seed and the driver.
std::string BenchPlayerId(std::int64_t index);
// The seeded level of benchmark player `index` (spread over 1..3000).
std::int32_t BenchPlayerLevel(std::int64_t index);

// Prints one line per run (peak, then offered rate); returns 0, or 1 when the service could
// not be reached.
int RunBench(const BenchOptions& options);

}  // namespace inkworm::rank
