// headless_platform.hpp: the do-nothing backend for tests, tools and bots: scripted input, a
// chosen screen size, and the last presented draw list kept for inspection.
// Serves: tests, tools, bots and benchmarks: the engine without a window
// Limits: draws nothing and plays nothing; no clock, the caller steps the engine
// Depends on: engine/core and the DrawList of engine/render; the curl transport is linked with
//   it for fetches
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/platform.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(glm::ivec2 screenSize = {540, 960});

    // Scripted input, delivered with the next frame, in the order given. Pixels from the
    // bottom-left corner.
    void Press(glm::vec2 position);
    void MoveTo(glm::vec2 position);
    void Release();
    void Release(glm::vec2 position);
    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchEnd(int fingerId, glm::vec2 position);
    void KeyPress(Key key);
    void KeyRelease(Key key);
    // Types each character of `text` (a Text event per character).
    void TypeText(const std::u32string& text);
    // Pastes `utf8` as the desktop's Ctrl+V does with the clipboard's text.
    void Paste(std::string_view utf8);

    void SetScreenSize(glm::ivec2 size) { screen_ = size; }
    void SetSafeInsets(ScreenInsets insets) { insets_ = insets; }
    void SetFacts(PlatformFacts facts) { facts_ = std::move(facts); }

    // The engine's own list of the last frame (valid while the engine lives).
    const DrawList& lastDrawList() const { return last_ ? *last_ : empty_; }
    int presentedFrames() const { return presented_; }
    bool quitCalled() const { return quit_; }

    void CollectInput(std::vector<InputEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return screen_; }
    ScreenInsets SafeInsets() const override { return insets_; }
    void Present(const DrawList& list) override;
    void Quit() override { quit_ = true; }
    PlatformFacts Facts() const override { return facts_; }

  private:
    glm::ivec2 screen_;
    ScreenInsets insets_;
    glm::vec2 pointer_{0, 0};
    PlatformFacts facts_;
    std::vector<InputEvent> queued_;
    const DrawList* last_ = nullptr;
    DrawList empty_;
    int presented_ = 0;
    bool quit_ = false;
};

// A headless platform and an engine on it, for tests and bots.
class HeadlessEngine {
  public:
    explicit HeadlessEngine(glm::ivec2 screenSize = {540, 960})
        : platform(screenSize), engine(platform) {}
    HeadlessPlatform platform;
    Engine engine;

    void Step(double dt = 1.0 / 60.0) { engine.Step(dt); }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }
    // Steps until at least `seconds` of game time have passed since the call.
    void Seconds(double seconds, double dt = 1.0 / 60.0);
    const DrawList& drawList() const { return platform.lastDrawList(); }
};

}  // namespace engine
