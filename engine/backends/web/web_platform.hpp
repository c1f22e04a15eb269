// web_platform.hpp: the game in a browser page: a full-page canvas with WebGL 1, touch and
// mouse as the pointer, the phone's back gesture as the back key, and the browser services
// (localStorage, vibration, share, fetch). No Emscripten type appears here.
// Serves: the game in a browser page
// Limits: WebGL 1 only; the page cannot close itself (canQuit is false); sound waits for the
//   first user gesture
// Depends on: Emscripten (in the .cpp), the GL renderer, the OpenAL output, web_services.hpp
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/platform.hpp"

namespace engine {

struct WebOptions {
    std::string canvas = "#canvas";  // CSS selector of the page's canvas
    bool audio = true;
    std::string storageKey = "inkworm.preferences";  // localStorage item of the preferences
};

class WebPlatform : public Platform {
  public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Creates the WebGL context and renderer and hooks the page's events. False (with a log
    // line) when the browser gives no WebGL.
    bool Open(const WebOptions& options = {});

    // Pointer positions are CSS pixels, origin at the canvas's bottom-left corner.
    void CollectInput(std::vector<InputEvent>& events) override;
    // The canvas in CSS pixels; the drawing buffer is this times the device pixel ratio.
    glm::ivec2 ScreenSize() const override;
    // The page's safe-area insets (env(safe-area-inset-*)), CSS pixels, read with the size.
    ScreenInsets SafeInsets() const override;
    glm::ivec2 FramebufferSize() const;
    void Present(const DrawList& list) override;
    // Logs only: the page cannot close, and the frame loop never stops.
    void Quit() override;
    PlatformFacts Facts() const override;

    // Follows the canvas's CSS size and the pixel ratio; called before every frame.
    void FitCanvas();
    bool TakeRedrawRequest() override;
    // Whether page events or back gestures wait for the next frame (the frame loop skips
    // frames without any while the engine is idle).
    bool HasQueuedInput();
    // True once the player touched, clicked or pressed a key (browsers allow sound and
    // vibration only after that).
    bool UserActivated() const;

    struct State;  // page details, defined in the .cpp

  private:
    std::unique_ptr<State> state_;
};

// performance.now() in seconds: the web build's one clock.
double WebClockSeconds();

}  // namespace engine
