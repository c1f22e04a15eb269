// desktop_platform.cpp: GLFW window, context, input and presentation.
// Serves: DesktopPlatform
// Limits: keys outside engine::Key are dropped; the clipboard is read only for a paste; game
// pads are read through GLFW's standard mapping (the first mapped pad found), polled per frame
// Depends on: GLFW (GLFW/glfw3.h), backends/gl, backends/openal
#include "engine/backends/desktop/desktop_platform.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/backends/desktop/system_opener.hpp"
#include "engine/backends/gl/gl_renderer.hpp"
#include "engine/backends/openal/openal_output.hpp"
#include "engine/core/log.hpp"
#include "engine/input/game_pad.hpp"
#include "engine/input/pasted_text.hpp"
#include "engine/services/address_opener.hpp"
#include "engine/services/share.hpp"

namespace engine {

// Everything that needs GLFW or GL types, kept out of the header. Its address is registered as the
// window's user pointer, so the callbacks reach it from the window alone; it must stay at one
// address while the window lives.
struct DesktopPlatform::State {
    GLFWwindow* window = nullptr;
    GlRenderer renderer;
    // A copy of the list last presented, kept so that Screenshot can draw it again.
    DrawList last;
    bool gles = true;
    // Set from the result of InstallOpenAlOutput; Close takes the audio output down only when this
    // is true.
    bool ownsAudio = false;
    bool audioWanted = false;  // opened once the first frame is on screen
    bool openedVisible = true;
    // The window system lost or resized the picture: the next frame is drawn whatever it holds.
    bool redraw = false;
    // Filled by callbacks, so a click shorter than a frame still arrives as down and up.
    std::vector<InputEvent> queue;
    // Carries the pad's earlier state from one Feed to the next, so that a reading turns into
    // events just where something changed.
    PadReader pad;

    // GLFW counts y down from the top edge, the engine up from the bottom: in a window 960 high, y
    // = 100 becomes 860. The height is asked for at each call because the window may have been
    // resized.
    glm::vec2 Pointer(double x, double y) const {
        int w = 0, h = 0;
        glfwGetWindowSize(window, &w, &h);
        return {static_cast<float>(x), static_cast<float>(h - y)};
    }
    // For events whose callback brings no position (buttons and keys): asks where the cursor is
    // now.
    glm::vec2 Pointer() const {
        double x = 0, y = 0;
        glfwGetCursorPos(window, &x, &y);
        return Pointer(x, y);
    }
};

namespace {

// Windows open in this process. GLFW starts with the first and ends with the last, so each path
// that gives up a window must take its count back.
int glfwUsers = 0;

// A warning and not an error, since a failed ES context is followed by a second attempt with
// desktop GL.
void OnError(int code, const char* text) {
    Log::Warning("window: GLFW error " + std::to_string(code) + ": " + text);
}

DesktopPlatform::State* StateOf(GLFWwindow* w) {
    return static_cast<DesktopPlatform::State*>(glfwGetWindowUserPointer(w));
}

// Returns false and leaves `key` alone for a key the engine does not know. Both shift keys give
// Key::Shift and the keypad's Enter gives Key::Enter, so the game cannot tell them apart.
bool MapKey(int glfwKey, Key& key) {
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE:
            key = Key::Escape;
            return true;
        case GLFW_KEY_F1:
            key = Key::F1;
            return true;
        case GLFW_KEY_SPACE:
            key = Key::Space;
            return true;
        case GLFW_KEY_ENTER:
            key = Key::Enter;
            return true;
        case GLFW_KEY_LEFT:
            key = Key::Left;
            return true;
        case GLFW_KEY_RIGHT:
            key = Key::Right;
            return true;
        case GLFW_KEY_UP:
            key = Key::Up;
            return true;
        case GLFW_KEY_DOWN:
            key = Key::Down;
            return true;
        case GLFW_KEY_BACKSPACE:
            key = Key::Backspace;
            return true;
        case GLFW_KEY_TAB:
            key = Key::Tab;
            return true;
        case GLFW_KEY_LEFT_SHIFT:
        case GLFW_KEY_RIGHT_SHIFT:
            key = Key::Shift;
            return true;
        case GLFW_KEY_KP_ENTER:
            key = Key::Enter;
            return true;
        case GLFW_KEY_W:
            key = Key::W;
            return true;
        case GLFW_KEY_A:
            key = Key::A;
            return true;
        case GLFW_KEY_S:
            key = Key::S;
            return true;
        case GLFW_KEY_D:
            key = Key::D;
            return true;
        case GLFW_KEY_Z:
            key = Key::Z;
            return true;
        case GLFW_KEY_H:
            key = Key::H;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// State, which the header only declares.
DesktopPlatform::DesktopPlatform() = default;

DesktopPlatform::~DesktopPlatform() {
    Close();
}

// Builds the new State in a local pointer and moves it into state_ once everything has worked, so
// a failed Open leaves the platform closed. A window already open is closed first, even if the new
// one then fails.
bool DesktopPlatform::Open(const DesktopOptions& options) {
    Close();
    // Set before glfwInit, which GLFW allows, so that a failing start is logged with its cause.
    glfwSetErrorCallback(OnError);
    if (glfwUsers == 0 && !glfwInit()) {
        Log::Error("window: no display to open a window on");
        return false;
    }
    ++glfwUsers;
    auto state = std::make_unique<State>();

    // GLFW keeps hints from one window to the next. Each attempt starts from the defaults, or the
    // EGL choice made for ES would carry over to the desktop GL attempt.
    auto hints = [&](bool gles) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
        // Where window units are pixels, as on X11, GLFW multiplies the asked size by the
        // monitor's scale: at scale 2, 540 x 960 opens as 1080 x 1920. Code that needs the real
        // size asks ScreenSize.
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
        if (gles) {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
            glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        } else {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
        }
    };
    hints(true);
    state->window =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!state->window) {
        Log::Warning("window: no OpenGL ES 2 context; trying desktop OpenGL 2.1");
        hints(false);
        state->gles = false;
        state->window = glfwCreateWindow(options.width, options.height, options.title.c_str(),
                                         nullptr, nullptr);
    }
    if (!state->window) {
        Log::Error("window: could not open a window with an OpenGL context");
        if (--glfwUsers == 0) glfwTerminate();
        return false;
    }
    // The swap interval acts on the current context, and the renderer's Init below needs one too,
    // so this comes first.
    glfwMakeContextCurrent(state->window);
    glfwSwapInterval(options.vsync ? 1 : 0);
    // The raw pointer stays valid after the move into state_ below: a move hands over ownership,
    // not the object's place. It is set before the callbacks that read it.
    glfwSetWindowUserPointer(state->window, state.get());
    glfwSetMouseButtonCallback(state->window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        State& st = *StateOf(w);
        InputEvent e;
        e.type = action == GLFW_PRESS ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.position = st.Pointer();
        st.queue.push_back(e);
    });
    glfwSetCursorPosCallback(state->window, [](GLFWwindow* w, double x, double y) {
        State& st = *StateOf(w);
        InputEvent e;
        e.type = InputEvent::Type::PointerMove;
        e.position = st.Pointer(x, y);
        st.queue.push_back(e);
    });
    glfwSetKeyCallback(state->window, [](GLFWwindow* w, int key, int, int action, int mods) {
        // Ctrl+V and Shift+Insert paste; held down, they repeat like any typed key.
        bool paste = (key == GLFW_KEY_V && (mods & GLFW_MOD_CONTROL)) ||
                     (key == GLFW_KEY_INSERT && (mods & GLFW_MOD_SHIFT));
        // The release of a paste key falls through to MapKey, which knows neither V nor Insert, so
        // it is dropped there.
        if (paste && action != GLFW_RELEASE) {
            if (const char* clip = glfwGetClipboardString(w))
                AppendPastedText(clip, StateOf(w)->queue);
            return;
        }
        InputEvent e;
        // Repeats are dropped, so a key held down gives one KeyDown and, at its end, one KeyUp.
        // MapKey also fills in e.key.
        if (action == GLFW_REPEAT || !MapKey(key, e.key)) return;
        e.type = action == GLFW_PRESS ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.position = StateOf(w)->Pointer();
        StateOf(w)->queue.push_back(e);
    });
    glfwSetWindowRefreshCallback(state->window, [](GLFWwindow* w) { StateOf(w)->redraw = true; });
    glfwSetFramebufferSizeCallback(state->window,
                                   [](GLFWwindow* w, int, int) { StateOf(w)->redraw = true; });
    // Typed characters come apart from key events, with layout and shift already applied: pressing
    // W in a text field queues both a KeyDown and a Text event.
    glfwSetCharCallback(state->window, [](GLFWwindow* w, unsigned int codepoint) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.codepoint = static_cast<char32_t>(codepoint);
        StateOf(w)->queue.push_back(e);
    });
    // The share and address handlers are installed further down, so a failure here has just the
    // window and its count to undo.
    if (!state->renderer.Init()) {
        glfwDestroyWindow(state->window);
        if (--glfwUsers == 0) glfwTerminate();
        return false;
    }
    // The sound device opens after the first frame is shown (see Present): opening it takes
    // longer than the game's whole first frame, and nothing sounds before the player acts.
    state->audioWanted = options.audio;
    state->openedVisible = options.visible;
    // A desktop has no share sheet: shared text goes to the clipboard, and the game says so.
    GLFWwindow* window = state->window;
    // The handler keeps the bare window handle, so Close must remove it before the window is
    // destroyed.
    Share::SetHandler(
        [window](const std::string&, const std::string&, const std::string& text, std::string&) {
            glfwSetClipboardString(window, text.c_str());
            return true;
        },
        true);
    InstallSystemOpener();
    state_ = std::move(state);
    // Restarts GLFW's clock, which the whole process shares, as the last step: Time then counts
    // from the end of Open and leaves out the time opening took.
    glfwSetTime(0);
    return true;
}

// Does nothing when already closed, so Open and the destructor may call it freely. The order
// matters: the renderer shuts down while its context is current, the handlers go before the window
// they use, State outlives the window that points to it, and GLFW ends last.
void DesktopPlatform::Close() {
    if (!state_) return;
    glfwMakeContextCurrent(state_->window);
    state_->renderer.Shutdown();
    if (state_->ownsAudio) Audio::SetOutput(nullptr);
    Share::SetHandler(nullptr);
    AddressOpener::SetHandler(nullptr);
    glfwDestroyWindow(state_->window);
    state_.reset();
    if (--glfwUsers == 0) glfwTerminate();
}

bool DesktopPlatform::IsOpen() const {
    return state_ != nullptr;
}

// The callbacks run inside this call and fill the queue; the events stay there until CollectInput
// takes them.
void DesktopPlatform::PollInput() {
    if (state_) glfwPollEvents();
}

// Reading the request clears it, so several expose or resize events between two calls ask for one
// redraw.
bool DesktopPlatform::TakeRedrawRequest() {
    if (!state_ || !state_->redraw) return false;
    state_->redraw = false;
    return true;
}

namespace {
// The first pad GLFW knows a standard mapping for; a pad unplugged reads as all released.
PadState ReadPad() {
    PadState s;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        GLFWgamepadstate g;
        // A joystick without a mapping, or one unplugged between the two calls, is passed over for
        // the next slot.
        if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &g)) continue;
        auto down = [&](int b) { return g.buttons[b] == GLFW_PRESS; };
        s.a = down(GLFW_GAMEPAD_BUTTON_A);
        s.b = down(GLFW_GAMEPAD_BUTTON_B);
        s.shoulder =
            down(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER) || down(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER);
        s.left = down(GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
        s.right = down(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
        s.up = down(GLFW_GAMEPAD_BUTTON_DPAD_UP);
        s.down = down(GLFW_GAMEPAD_BUTTON_DPAD_DOWN);
        // GLFW's y axis points down.
        s.stick = {g.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -g.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
        break;
    }
    return s;
}
}  // namespace

void DesktopPlatform::WaitForInput(double seconds) {
    // A wait of zero or less returns at once, without pumping events; GLFW accepts no negative
    // timeout.
    if (!state_ || seconds <= 0) return;
    bool pad = false;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST && !pad; ++jid)
        pad = glfwJoystickIsGamepad(jid);
    if (!pad) {
        glfwWaitEventsTimeout(seconds);
        return;
    }
    // A pad sends the window no events: while one is plugged in, the wait looks at it every
    // 60th of a second and ends when it changed, without stepping the game.
    const double end = glfwGetTime() + seconds;
    for (;;) {
        // Measured against a fixed end, so the slices cannot add up to more than was asked: 0.5 s
        // makes about 30 slices of 1/60 s, the last one cut to what is left.
        const double left = end - glfwGetTime();
        if (left <= 0) return;
        glfwWaitEventsTimeout(std::min(left, 1.0 / 60.0));
        // GLFW also wakes for events no callback here records, such as a focus change; those let
        // the wait go on.
        if (!state_->queue.empty() || state_->redraw || glfwWindowShouldClose(state_->window))
            return;
        // The reading is fed to a copy. Fed to the real reader, the change would be used up here
        // and CollectInput would miss it.
        PadReader probe = state_->pad;
        std::vector<InputEvent> changes;
        probe.Feed(ReadPad(), changes);
        if (!changes.empty()) return;
    }
}

// Polls first, so that this frame gets the newest events, then appends window events before pad
// events. Clearing the queue hands each event over once.
void DesktopPlatform::CollectInput(std::vector<InputEvent>& events) {
    if (!state_) return;
    glfwPollEvents();
    events.insert(events.end(), state_->queue.begin(), state_->queue.end());
    state_->queue.clear();
    state_->pad.Feed(ReadPad(), events);
}

PlatformFacts DesktopPlatform::Facts() const {
    PlatformFacts facts;
    facts.name = "desktop";
    return facts;
}

// Minimised counts for any window; hidden counts just for one opened visible. A test window opened
// with visible = false therefore reads as seen, while one hidden later through SetShown(false)
// does not.
bool DesktopPlatform::Unseen() const {
    if (!state_) return false;
    if (glfwGetWindowAttrib(state_->window, GLFW_ICONIFIED)) return true;
    return state_->openedVisible && !glfwGetWindowAttrib(state_->window, GLFW_VISIBLE);
}

void DesktopPlatform::SetShown(bool shown) {
    if (!state_) return;
    if (shown)
        glfwShowWindow(state_->window);
    else
        glfwHideWindow(state_->window);
}

// True without a window, so a loop run on a closed platform ends at once.
bool DesktopPlatform::ShouldClose() const {
    return !state_ || glfwWindowShouldClose(state_->window);
}

// Sets the same flag as the window's close button; the window stays until Close.
void DesktopPlatform::Quit() {
    if (state_) glfwSetWindowShouldClose(state_->window, GLFW_TRUE);
}

glm::ivec2 DesktopPlatform::ScreenSize() const {
    glm::ivec2 size{0, 0};
    if (state_) glfwGetWindowSize(state_->window, &size.x, &size.y);
    return size;
}

glm::ivec2 DesktopPlatform::FramebufferSize() const {
    glm::ivec2 size{0, 0};
    if (state_) glfwGetFramebufferSize(state_->window, &size.x, &size.y);
    return size;
}

double DesktopPlatform::Time() const {
    return state_ ? glfwGetTime() : 0;
}

// Keeps a copy of the list, draws it and swaps; with vsync the swap may block until the display is
// ready.
void DesktopPlatform::Present(const DrawList& list) {
    if (!state_) return;
    glfwMakeContextCurrent(state_->window);
    state_->last = list;
    state_->renderer.Render(list, FramebufferSize());
    glfwSwapBuffers(state_->window);
    // The flag is cleared before the attempt, so a missing sound device is tried once per Open and
    // not at each frame.
    if (state_->audioWanted) {
        state_->audioWanted = false;
        state_->ownsAudio = InstallOpenAlOutput();
    }
}

// Draws into the back buffer and reads it without a swap, so the window goes on showing its
// earlier picture. The size is the framebuffer's, which may exceed ScreenSize.
Image DesktopPlatform::Capture(const DrawList& list) {
    if (!state_) return {};
    glfwMakeContextCurrent(state_->window);
    glm::ivec2 fb = FramebufferSize();
    state_->renderer.Render(list, fb);
    return state_->renderer.ReadPixels(fb);
}

// Draws the kept list anew because the back buffer's content is undefined after a swap.
bool DesktopPlatform::Screenshot(const std::string& path) {
    if (!state_) return false;
    DrawList last = state_->last;
    return WritePng(path, Capture(last));
}

int DesktopPlatform::LastDrawCalls() const {
    return state_ ? state_->renderer.LastDrawCalls() : 0;
}

// Also false without a window, so ask it after a successful Open.
bool DesktopPlatform::IsGles() const {
    return state_ && state_->gles;
}

}  // namespace engine
