// accessibility.hpp: what assistive technology sees of the game, and the player's wish for
// less motion. The game announces what happens (a live region on the web), labels its drawing
// surface and lists the controls a keyboard can reach; a backend that has a screen reader's view
// (the web page) installs a sink and mirrors them, and hands back presses and focus moves that
// arrive through that view. Without a sink everything is kept here only, so tests can read it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Accessibility {
  public:
    struct Control {
        int id = 0;  // stable while the control lives
        std::string label;
        bool operator==(const Control&) const = default;
    };
    struct Sink {
        std::function<void(const std::string& text)> announce;
        std::function<void(const std::string& label)> label;
        std::function<void(const std::vector<Control>& controls, int focusedId)> controls;
    };
    // Replaces the backend's sink; an empty sink keeps everything here.
    static void SetSink(Sink sink);
    static bool HasSink();

    // A message for the player's screen reader, read once; empty text is ignored.
    static void Announce(const std::string& text);
    // Every announcement since start-up or ClearHistory, oldest first.
    static const std::vector<std::string>& History();
    static void ClearHistory();

    // The name and description of the drawing surface (the web page's canvas).
    static void SetSurfaceLabel(const std::string& label);
    static const std::string& SurfaceLabel();

    // The controls that keyboard focus can reach now and the focused one (0 for none); the
    // sink hears only of changes.
    static void SetControls(const std::vector<Control>& controls, int focusedId);
    static const std::vector<Control>& Controls();

    // From the backend: a mirrored control was pressed or focused. Queued for the frame.
    static void RequestPress(int id);
    static void RequestFocus(int id);
    // The queued requests, taken once (the user interface's focus handles them).
    static std::vector<int> TakePressRequests();
    static std::vector<int> TakeFocusRequests();
    // Whether requests wait to be taken (an idle frame loop wakes for them).
    static bool HasRequests();

    // Decorative motion should be shortened or replaced by fades (the system's reduced-motion
    // wish on the web, a setting on the desktop). The game's timed rules do not change.
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);
};

}  // namespace engine
