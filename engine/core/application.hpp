// application.hpp: the running platform's facts, the screen size and quitting, for game code.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/platform.hpp"

namespace engine {

class Application {
  public:
    static PlatformFacts Facts();
    static bool IsAndroid() { return Facts().isAndroid; }
    static bool CanQuit() { return Facts().canQuit; }
    // Ends the game after the current frame: OnApplicationQuit reaches every component, then
    // the backend is told to quit. Where the platform cannot quit it logs and plays on.
    static void Quit();
    // The game has a use for the next back press (an open dialog it would close): a page keeps
    // the browser's back on itself while this holds, and lets it leave the page otherwise.
    static void SetBackWanted(bool wanted);
    static bool BackWanted();
};

class Screen {
  public:
    static int width();
    static int height();
    static glm::ivec2 size();
    // Wider than tall: the screens lay themselves out for landscape.
    static bool IsLandscape() { return width() > height(); }
    static ScreenInsets safeInsets();
};

}  // namespace engine
