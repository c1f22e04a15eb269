// rate_limiter.hpp: token buckets per key (an address or a player), so one sender cannot
// crowd out the rest. Thread-safe; time is passed in, so tests count by construction.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace inkworm::rank {

struct RateLimit {
    double perSecond = 0;  // refill rate
    double burst = 0;      // bucket size; 0 turns the limit off
    bool enabled() const { return burst > 0; }
};

// "RATE/BURST" (e.g. "20/60") or "off"; false when the text is neither.
bool ParseRateLimit(const std::string& text, RateLimit& out);

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit, std::size_t maxKeys = 200000)
        : limit_(limit), maxKeys_(maxKeys) {}

    // Takes one token for `key`; false when its bucket is empty, with `retryAfter` (when
    // given) set to the wait until the bucket holds a token again (a client's Retry-After).
    bool Allow(const std::string& key, Clock::time_point now,
               Clock::duration* retryAfter = nullptr);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    // Drops buckets that have refilled completely: they hold nothing a fresh bucket would not.
    void Prune(Clock::time_point now);

    RateLimit limit_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace inkworm::rank
