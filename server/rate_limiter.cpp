// rate_limiter.cpp: the buckets, and a bound on how many keys they remember.
#include "server/rate_limiter.hpp"

#include <algorithm>
#include <cstdlib>

namespace inkworm::rank {

bool ParseRateLimit(const std::string& text, RateLimit& out) {
    if (text == "off") {
        out = RateLimit{};
        return true;
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    const std::string rate = text.substr(0, slash), burst = text.substr(slash + 1);
    char* end = nullptr;
    const double r = std::strtod(rate.c_str(), &end);
    if (rate.empty() || *end) return false;
    const double b = std::strtod(burst.c_str(), &end);
    if (burst.empty() || *end) return false;
    if (!(r >= 0) || !(b >= 1) || r > 1e9 || b > 1e9) return false;
    out = RateLimit{r, b};
    return true;
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now,
                        Clock::duration* retryAfter) {
    if (!limit_.enabled()) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) Prune(now);
        it = buckets_.emplace(key, Bucket{limit_.burst, now}).first;
    } else {
        const double seconds = std::chrono::duration<double>(now - it->second.last).count();
        if (seconds > 0)
            it->second.tokens =
                std::min(limit_.burst, it->second.tokens + seconds * limit_.perSecond);
        it->second.last = std::max(now, it->second.last);
    }
    if (it->second.tokens < 1) {
        if (retryAfter) {
            // A bucket that never refills is closed for a day as far as a client can plan.
            const double seconds =
                limit_.perSecond > 0 ? std::min((1 - it->second.tokens) / limit_.perSecond, 86400.0)
                                     : 86400.0;
            *retryAfter =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        }
        return false;
    }
    it->second.tokens -= 1;
    return true;
}

void RateLimiter::Prune(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double seconds = std::chrono::duration<double>(now - it->second.last).count();
        if (it->second.tokens + seconds * limit_.perSecond >= limit_.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
    // Still full of active senders: forget them all rather than grow without bound; each
    // comes back with a fresh bucket, which is the limit's normal start anyway.
    if (buckets_.size() >= maxKeys_) buckets_.clear();
}

}  // namespace inkworm::rank
