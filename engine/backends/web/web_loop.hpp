// web_loop.hpp: the browser's frame loop: the page calls us once per animation frame, and the
// engine is stepped by performance.now().
// Serves: the web game
// Limits: the browser drives the frames; a long stall (a hidden tab) counts as one short step
// Depends on: WebPlatform, engine/core/engine.hpp
#pragma once

#include <memory>

#include "engine/backends/web/web_platform.hpp"
#include "engine/core/engine.hpp"

namespace engine {

// Takes both for the page's lifetime and returns at once; the browser drives the frames.
void RunWebLoop(std::unique_ptr<WebPlatform> platform, std::unique_ptr<Engine> engine,
                double maxStep = 0.1);

}  // namespace engine
