// log_limiter.hpp: a log line that may repeat thousands of times a second (a store outage, a
// full descriptor table) is written at most once per period; the next one written says how
// many like it were held back. Thread-safe; one limiter per kind of line.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "engine/core/log.hpp"

namespace inkworm::rank {

class LogLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    explicit LogLimiter(engine::LogLevel level, Clock::duration period = std::chrono::seconds(10))
        : level_(level), period_(period) {}

    void Write(std::string_view text) { Write(text, Clock::now()); }
    // `now` is passed in so that tests count by construction.
    void Write(std::string_view text, Clock::time_point now);

  private:
    engine::LogLevel level_;
    Clock::duration period_;
    std::mutex mutex_;
    bool written_ = false;
    Clock::time_point last_{};
    std::int64_t heldBack_ = 0;
};

}  // namespace inkworm::rank
