// desktop_platform.hpp: the game's window on Linux: a GLFW window with a GLES 2 context
// (desktop GL 2.1 when ES is unavailable), mouse and keys as input, the GL renderer, PNG
// screenshots. No GLFW or GL type appears here, so app code includes it freely.
// Serves: the desktop game on Linux, its window tests and the desktop benchmarks
// Limits: mouse and keys only (no touch); needs a display and GLES 2 or GL 2.1, else Open fails
//   with a log line
// Depends on: GLFW, the GL renderer (backends/gl), the OpenAL output (backends/openal)
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {

struct DesktopOptions {
    int width = 540;  // window size in screen pixels (HiDPI framebuffers are larger)
    int height = 960;
    std::string title = "Inkworm";
    bool visible = true;
    bool vsync = true;
    bool resizable = true;
    bool audio = true;  // install the OpenAL output (silent, with one log line, without a device)
};

class DesktopPlatform : public Platform {
  public:
    DesktopPlatform();
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window and renderer. False (with a log line) when no display or GL is there.
    bool Open(const DesktopOptions& options);
    bool Open(int width, int height, const std::string& title) {
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.title = title;
        return Open(o);
    }
    void Close();
    bool IsOpen() const;

    // Pumps window events into the queue that CollectInput hands over.
    void PollInput();
    // Sleeps until a window event arrives (input, resize, expose) or `seconds` pass, then
    // pumps events like PollInput. The idle frame loop's wait.
    void WaitForInput(double seconds);
    bool TakeRedrawRequest() override;
    // Pumps events, then appends every pointer and key event since the last call. Pointer
    // positions are screen pixels (the DrawList's screenSize units), origin bottom-left.
    void CollectInput(std::vector<InputEvent>& events) override;
    bool ShouldClose() const;
    // Nobody can see the window: minimised, or hidden after it was shown (a window opened
    // hidden on purpose, for tests and measurements, still counts as seen).
    bool Unseen() const;
    // Shows or hides the window, as a window manager does when it is restored or minimised.
    void SetShown(bool shown);
    void Quit() override;
    PlatformFacts Facts() const override;

    // Window size in screen pixels: what a DrawList's screenSize should be.
    glm::ivec2 ScreenSize() const override;
    glm::ivec2 FramebufferSize() const;
    // Seconds since Open, from the window system's clock; the frame loop's only clock.
    double Time() const;

    // Draws `list` and shows it. The list's screenSize maps overlay pixels; the framebuffer
    // may be larger on HiDPI screens.
    void Present(const DrawList& list) override;
    // Draws the last presented list again and writes it as a PNG. False on failure.
    bool Screenshot(const std::string& path);
    // Draws `list` without showing it and returns the pixels (tests and screenshots).
    Image Capture(const DrawList& list);
    // Draw calls of the last frame.
    int LastDrawCalls() const;
    // True when the context is OpenGL ES (false: the desktop GL fallback).
    bool IsGles() const;

    struct State;  // window-system details, defined in the .cpp

  private:
    std::unique_ptr<State> state_;
};

// Writes straight RGBA as a PNG file.
bool WritePng(const std::string& path, const Image& image);

}  // namespace engine
