// vibration.hpp: vibrates the device for a number of milliseconds. A backend that can vibrate
// installs a hook; without one a request is only logged (debug level), so desktop, web and
// headless runs go on quietly. Tests can count requests.
#pragma once

#include <functional>

namespace engine {

class Vibration {
  public:
    using Hook = std::function<void(int milliseconds)>;
    // Replaces the platform hook; an empty hook brings back the logging default.
    static void SetHook(Hook hook);
    static bool HasHook();
    // Non-positive durations are ignored (nothing to feel, nothing counted).
    static void Vibrate(int milliseconds);

    // Requests since start-up or the last ResetCount, and the last duration asked for.
    static int RequestCount();
    static int LastDuration();
    static void ResetCount();
};

}  // namespace engine
