// platform.hpp: what a backend (headless, desktop, web) implements for the engine: input for
// the frame, the screen size, presenting a draw list, quitting, and facts about the device.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/input_event.hpp"

namespace engine {

struct DrawList;

// Screen pixels at each edge that a notch, rounded corners or the system's bars may cover.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct PlatformFacts {
    std::string name = "headless";
    bool isAndroid = false;
    bool isMobile = false;
    bool isWeb = false;
    // False where the game cannot close itself (a browser page): nothing offers to quit there.
    bool canQuit = true;
    // The page's origin ("https://host:port") on the web, where a path like "/v1" names the
    // page's own server; empty elsewhere.
    std::string pageOrigin = {};
    // The page's own address (origin and path, no query or fragment) to hand to others; empty
    // where the game is no page.
    std::string pageAddress = {};
};

class Platform {
  public:
    virtual ~Platform() = default;
    // Appends the input events that arrived since the previous frame, oldest first.
    virtual void CollectInput(std::vector<InputEvent>& events) = 0;
    // The drawable size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // The edges of the screen to keep buttons and text out of; none unless the device says.
    virtual ScreenInsets SafeInsets() const { return {}; }
    // Called once per frame with the frame's finished draw list.
    virtual void Present(const DrawList& list) = 0;
    // The game asked to end; the backend leaves its loop after this frame.
    virtual void Quit() = 0;
    virtual PlatformFacts Facts() const { return {}; }
    // True once after the window lost its picture (exposed, resized): the next frame is
    // presented even when it draws the same list as the one before.
    virtual bool TakeRedrawRequest() { return false; }
};

}  // namespace engine
