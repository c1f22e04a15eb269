// log_limiter.cpp: the count of held-back lines and when the last line went out.
#include "server/log_limiter.hpp"

#include <string>

namespace inkworm::rank {

// Decides under the mutex whether a line goes out and builds its text there, then calls the log
// after unlocking, so a slow log write holds up no other caller.
void LogLimiter::Write(std::string_view text, Clock::time_point now) {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        if (written_ && now - last_ < period_) {
            ++heldBack_;
            return;
        }
        line = text;
        if (heldBack_ > 0) {
            // Taken before last_ moves to now, so the seconds cover the whole silence since the
            // previous line.
            const auto seconds =
                std::chrono::duration_cast<std::chrono::seconds>(now - last_).count();
            line += " (" + std::to_string(heldBack_) + " more of this kind held back in the last " +
                    std::to_string(seconds) + " s)";
        }
        written_ = true;
        last_ = now;
        heldBack_ = 0;
    }
    engine::Log::Write(level_, line);
}

}  // namespace inkworm::rank
