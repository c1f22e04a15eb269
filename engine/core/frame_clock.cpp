// frame_clock.cpp: the arithmetic of frame steps from clock readings.
#include "engine/core/frame_clock.hpp"

#include <algorithm>

namespace engine {

void FrameClock::Start(double now) {
    last_ = now;
}

double FrameClock::SinceLast(double now) {
    last_ = std::min(last_, now);
    return now - last_;
}

double FrameClock::Step(double now, double rested) {
    // A negative rest (the clock went back during the wait) must not make the limit negative:
    // a step below zero would run game time backwards.
    const double dt = std::min(SinceLast(now), maxStep_ + std::max(0.0, rested));
    last_ = now;
    return dt;
}

}  // namespace engine
