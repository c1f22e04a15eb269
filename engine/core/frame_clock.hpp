// frame_clock.hpp: turns a backend's clock readings into the engine's frame steps. A stall (a
// dragged window, a busy machine) counts as one short step, time the loop rested on purpose
// counts in full, and a clock that steps back (a suspended laptop, a virtual machine) restarts
// from where it now reads instead of stopping the game.
#pragma once

namespace engine {

class FrameClock {
  public:
    explicit FrameClock(double maxStep = 0.1) : maxStep_(maxStep) {}

    // The first reading: steps are measured from here.
    void Start(double now);
    // Seconds since the last step, never negative: a reading behind the last step moves the
    // last step to it, so waits measured from it run on from there.
    double SinceLast(double now);
    // The step for a frame that starts at `now`. `rested` is how much of the gap the loop spent
    // waiting on purpose (an idle wait); it counts in full on top of the stall limit.
    double Step(double now, double rested = 0);

  private:
    double maxStep_;
    double last_ = 0;
};

}  // namespace engine
