// new_backend.hpp: a skeleton for a new backend (copy into engine/backends/<name>/, rename,
// fill in): the platform the engine runs on, and the frame loop that steps it by the system's
// clock. Only engine/backends/ may include the system's window, GL, sound or page headers.
// Serves: (which program runs on it: the game on a new system, a tool, a test rig)
// Limits: (what it cannot do: kinds of input, renderer, sound, quitting, storage)
// Depends on: (its system libraries, found in its CMakeLists.txt and listed in scripts/deps;
//   the renderer of backends/gl and the sound output of backends/openal where they fit)
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/platform.hpp"

namespace engine {

class NewPlatform : public Platform {
  public:
    explicit NewPlatform(glm::ivec2 screenSize) : screen_(screenSize) {}

    // The system's callbacks (a window's, a page's) call these; the events wait in a queue
    // until the engine collects them at the start of its next frame. Positions are pixels
    // from the bottom-left corner: a system that counts from the top flips y here, once.
    void OnPointer(InputEvent::Type type, glm::vec2 pixels);
    void OnKey(Key key, bool down);
    void OnResize(glm::ivec2 size) { screen_ = size; }

    void CollectInput(std::vector<InputEvent>& events) override;
    glm::ivec2 ScreenSize() const override { return screen_; }
    // Hands the finished list to the renderer (backends/gl's GlRenderer::Render with the
    // framebuffer's size), then shows the frame (swap buffers). The engine calls it only for
    // a picture that differs from the last one shown.
    void Present(const DrawList& list) override;
    // Where the system loses the shown picture (an exposed window, a resized buffer), answer
    // true once after it so the next frame is shown whatever it holds.
    bool TakeRedrawRequest() override { return false; }
    void Quit() override { quitAsked_ = true; }
    // Say what the system is; canQuit false where the program cannot close itself.
    PlatformFacts Facts() const override;

    bool QuitAsked() const { return quitAsked_; }
    int presentedFrames() const { return presented_; }

  private:
    glm::ivec2 screen_;
    std::vector<InputEvent> queued_;
    bool quitAsked_ = false;
    int presented_ = 0;
};

// The frame loop. `clock` is the system's clock in seconds, read here and nowhere else: the
// engine only gets the time between frames, and a longer stall (a dragged window, a hidden
// page) counts as maxStep. `pump` lets the system deliver its events (poll a window, say)
// and answers false once it wants to close. Returns when the game quits or the system closes.
// A real loop also rests while engine.Idle() holds: it waits for the system's next event, or at
// most engine.SecondsUntilWake(), and counts the wait in full (see backends/desktop).
void RunNewLoop(Engine& engine, NewPlatform& platform, const std::function<double()>& clock,
                const std::function<bool()>& pump, double maxStep = 0.1);

}  // namespace engine
