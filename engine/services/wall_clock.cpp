// wall_clock.cpp: the system clock, or a source a test put in its place.
#include "engine/services/wall_clock.hpp"

#include <chrono>

namespace engine {
namespace {

std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}

}  // namespace

std::int64_t WallClock::UnixSeconds() {
    if (Source()) return Source()();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void WallClock::SetSource(std::function<std::int64_t()> source) {
    Source() = std::move(source);
}

}  // namespace engine
