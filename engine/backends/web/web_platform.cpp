// web_platform.cpp: the page's canvas, WebGL context, touch, mouse and key events (let go when
// the page loses focus or sight), the back gesture, and the hooks for sound, vibration and sharing.
// Serves: WebPlatform
// Limits: touch, mouse and keys of one canvas; the phone's back gesture as the back key
// Depends on: emscripten.h, emscripten/html5.h, backends/gl, backends/openal
#include "engine/backends/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/gl/font_atlas.hpp"
#include "engine/backends/gl/gl_renderer.hpp"
#include "engine/backends/openal/openal_output.hpp"
#include "engine/backends/web/web_access.hpp"
#include "engine/backends/web/web_log.hpp"
#include "engine/backends/web/web_services.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/services/accessibility.hpp"

namespace engine {

struct WebPlatform::State {
    WebOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GlRenderer renderer;
    glm::ivec2 css{1, 1};
    ScreenInsets insets;
    int insetsAge = 1000;  // frames since the insets were read
    glm::ivec2 framebuffer{1, 1};
    bool activated = false;
    bool audioOpen = false;
    // A resized drawing buffer is blank: the next frame draws whatever it holds.
    bool redraw = false;
    // Back gestures taken from the page and not yet delivered as the back key.
    int backPresses = 0;
    bool backHeld = false;  // the back key went down last frame and goes up in this one
    // Filled by the page's event callbacks between frames.
    std::vector<InputEvent> queue;
    std::map<int, glm::vec2> touches;     // where each finger down was last seen
    std::map<std::string, Key> keysDown;  // by the key's code: two Shift keys are two keys
    bool mouseDown = false;
    glm::vec2 mouseAt{0, 0};

    glm::vec2 Position(double x, double y) const {
        return {static_cast<float>(x), static_cast<float>(css.y - y)};
    }

    // Every back taken from the page has reached the game and been acted on: the game's wish
    // for the next one now says whether the page keeps it or lets the browser leave.
    void KeepBack() {
        if (backPresses == 0 && Application::BackWanted()) KeepBackGesture();
    }

    // The first touch, click or key is the user gesture that browsers want before sound plays.
    void Activate() {
        if (!activated) {
            activated = true;
            if (options.audio && !audioOpen) audioOpen = InstallOpenAlOutput();
        }
        ResumeWebAudio();
    }
};

namespace {

// The page's env(safe-area-inset-*) in CSS pixels (left, right, top, bottom), read through a
// hidden element padded by them; zero where the browser has none.
// clang-format off
EM_JS(void, js_safe_insets, (double* out), {
    var probe = Module['inkwormSafeProbe'];
    if (!probe) {
        probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
            'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
            'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
        Module['inkwormSafeProbe'] = probe;
    }
    var style = getComputedStyle(probe);
    var sides = [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
});
// clang-format on

bool MapKey(const char* code, Key& key) {
    struct Entry {
        const char* code;
        Key key;
    };
    static const Entry kKeys[] = {
        {"Escape", Key::Escape}, {"F1", Key::F1},           {"Space", Key::Space},
        {"Enter", Key::Enter},   {"ArrowLeft", Key::Left},  {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down},  {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},       {"ShiftLeft", Key::Shift}, {"ShiftRight", Key::Shift},
        {"KeyW", Key::W},        {"KeyA", Key::A},          {"KeyS", Key::S},
        {"KeyD", Key::D},        {"KeyZ", Key::Z},          {"NumpadEnter", Key::Enter},
        {"KeyH", Key::H},
    };
    for (const Entry& e : kKeys) {
        if (std::string_view(code) == e.code) {
            key = e.key;
            return true;
        }
    }
    return false;
}

// One character typed, as a code point; 0 for named keys ("Enter", "Shift") and broken text.
char32_t TypedCharacter(const char* key) {
    auto text = std::string_view(key);
    std::u32string decoded = DecodeUtf8(text);
    return decoded.size() == 1 && decoded[0] >= 0x20 && decoded[0] != 0xFFFD ? decoded[0] : 0;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& st = *static_cast<WebPlatform::State*>(user);
    st.Activate();
    const bool cancel = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        InputEvent ev;
        ev.id = static_cast<int>(t.identifier);
        ev.position = st.Position(t.targetX, t.targetY);
        auto last = st.touches.find(ev.id);
        // The system took the gesture: the finger ends where the player last moved it, not
        // where the system's own gesture carried it.
        if (cancel && last != st.touches.end()) ev.position = last->second;
        ev.type = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? InputEvent::Type::TouchBegin
                  : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Type::TouchMove
                                                       : InputEvent::Type::TouchEnd;
        if (ev.type == InputEvent::Type::TouchEnd)
            st.touches.erase(ev.id);
        else
            st.touches[ev.id] = ev.position;
        st.queue.push_back(ev);
    }
    // Keeps the page from scrolling, zooming and sending the copied mouse events. A cancel
    // cannot be cancelled (the browser warns about the attempt), so it is left alone.
    return cancel ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& st = *static_cast<WebPlatform::State*>(user);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    InputEvent ev;
    ev.position = st.Position(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            st.Activate();
            ev.type = InputEvent::Type::PointerDown;
            st.mouseDown = true;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            ev.type = InputEvent::Type::PointerUp;
            st.mouseDown = false;
            break;
        default:
            ev.type = InputEvent::Type::PointerMove;
            break;
    }
    st.mouseAt = ev.position;
    st.queue.push_back(ev);
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto& st = *static_cast<WebPlatform::State*>(user);
    if (e->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) st.Activate();
    InputEvent ev;
    const bool typing =
        type == EMSCRIPTEN_EVENT_KEYDOWN && !e->ctrlKey && !e->metaKey && !e->altKey;
    bool taken = false;
    if (MapKey(e->code, ev.key)) {
        ev.type =
            type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN)
            st.keysDown[e->code] = ev.key;
        else
            st.keysDown.erase(e->code);
        st.queue.push_back(ev);
        // Shift alone keeps the browser's own use; the letters go on to be typed as well.
        taken = ev.key != Key::Shift;
    }
    if (typing) {
        if (char32_t c = TypedCharacter(e->key)) {
            InputEvent text;
            text.type = InputEvent::Type::Text;
            text.codepoint = c;
            st.queue.push_back(text);
            taken = true;
        }
    }
    if (taken) return EM_TRUE;
    // Browser shortcuts (reload, zoom, developer tools) keep working.
    return EM_FALSE;
}

// The page lost the keyboard or went out of sight: its key-up and mouse-up events go elsewhere,
// so everything held is let go here, as the window system does for a desktop window. Without
// it a key held at that moment stays held for good.
void ReleaseEverything(WebPlatform::State& st) {
    for (const auto& [code, key] : st.keysDown) {
        InputEvent up;
        up.type = InputEvent::Type::KeyUp;
        up.key = key;
        st.queue.push_back(up);
    }
    st.keysDown.clear();
    if (st.mouseDown) {
        InputEvent up;
        up.type = InputEvent::Type::PointerUp;
        up.position = st.mouseAt;
        st.queue.push_back(up);
        st.mouseDown = false;
    }
    for (const auto& [id, at] : st.touches) {
        InputEvent end;
        end.type = InputEvent::Type::TouchEnd;
        end.id = id;
        end.position = at;
        st.queue.push_back(end);
    }
    st.touches.clear();
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    ReleaseEverything(*static_cast<WebPlatform::State*>(user));
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (e->hidden) ReleaseEverything(*static_cast<WebPlatform::State*>(user));
    return EM_FALSE;
}

// Installs the canvas's touch and mouse handlers and the window's key, blur and visibility
// handlers for `st`; with nullptr removes the same handlers.
void SetInputCallbacks(const char* canvas, WebPlatform::State* st) {
    const auto touch = st ? OnTouch : nullptr;
    const auto mouse = st ? OnMouse : nullptr;
    const auto key = st ? OnKey : nullptr;
    emscripten_set_touchstart_callback(canvas, st, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, st, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, st, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, st, EM_FALSE, touch);
    emscripten_set_mousedown_callback(canvas, st, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(canvas, st, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(canvas, st, EM_FALSE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, st, EM_FALSE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, st, EM_FALSE, key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, st, EM_FALSE,
                                 st ? OnBlur : nullptr);
    emscripten_set_visibilitychange_callback(st, EM_FALSE, st ? OnVisibility : nullptr);
}

}  // namespace

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() {
    if (!state_) return;
    const char* canvas = state_->options.canvas.c_str();
    SetInputCallbacks(canvas, nullptr);
    emscripten_webgl_make_context_current(state_->context);
    state_->renderer.Shutdown();
    if (state_->audioOpen) Audio::SetOutput(nullptr);
    emscripten_webgl_destroy_context(state_->context);
}

bool WebPlatform::Open(const WebOptions& options) {
    UseConsoleLog();
    auto state = std::make_unique<State>();
    state->options = options;
    const char* canvas = state->options.canvas.c_str();

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    // The renderer needs nothing beyond WebGL 1; asking the browser for every extension at
    // start was a sixth of the time to the first frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    // The canvas takes its final size before the context exists, so the browser builds the
    // (multisampled) drawing buffer once.
    state_ = std::move(state);
    FitCanvas();
    state_->context = emscripten_webgl_create_context(canvas, &attrs);
    if (state_->context <= 0) {
        Log::Error("web: this browser gives no WebGL context");
        state_.reset();
        return false;
    }
    emscripten_webgl_make_context_current(state_->context);
    if (!state_->renderer.Init()) {
        emscripten_webgl_destroy_context(state_->context);
        state_.reset();
        return false;
    }

    SetInputCallbacks(canvas, state_.get());

    InstallWebServices(state_->options.storageKey, [st = state_.get()] { return st->activated; });
    InstallWebAccess(state_->options.canvas);
    WatchBackGesture();
    return true;
}

void WebPlatform::FitCanvas() {
    if (!state_) return;
    double w = 0, h = 0;
    emscripten_get_element_css_size(state_->options.canvas.c_str(), &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 css{std::max(1, static_cast<int>(std::lround(w))),
                         std::max(1, static_cast<int>(std::lround(h)))};
    // The insets change with the page's shape (a turned phone); a style read every frame
    // would cost for nothing, so they are read with a new size and once a second besides.
    if (css != state_->css || ++state_->insetsAge >= 60) {
        double sides[4] = {0, 0, 0, 0};
        js_safe_insets(sides);
        state_->insets = {static_cast<float>(sides[0]), static_cast<float>(sides[1]),
                          static_cast<float>(sides[2]), static_cast<float>(sides[3])};
        state_->insetsAge = 0;
    }
    state_->css = css;
    glm::ivec2 fb{std::max(1, static_cast<int>(std::lround(w * ratio))),
                  std::max(1, static_cast<int>(std::lround(h * ratio)))};
    if (fb != state_->framebuffer) {
        state_->framebuffer = fb;
        emscripten_set_canvas_element_size(state_->options.canvas.c_str(), fb.x, fb.y);
        state_->redraw = true;
    }
}

bool WebPlatform::TakeRedrawRequest() {
    if (!state_ || !state_->redraw) return false;
    state_->redraw = false;
    return true;
}

bool WebPlatform::HasQueuedInput() {
    if (!state_) return false;
    state_->backPresses += TakeBackPresses();
    state_->KeepBack();
    // A screen reader's press or focus move is input too.
    PollWebAccess();
    return !state_->queue.empty() || state_->backPresses > 0 || state_->backHeld ||
           Accessibility::HasRequests();
}

void WebPlatform::CollectInput(std::vector<InputEvent>& events) {
    if (!state_) return;
    PollWebAccess();
    state_->backPresses += TakeBackPresses();
    state_->KeepBack();
    // A back gesture is one moment, a phone's back key a press that lasts: each gesture is
    // the key held for one frame, down in this frame and up in the next, as a short press of
    // the key would be.
    InputEvent back;
    back.key = Key::Back;
    if (state_->backHeld) {
        back.type = InputEvent::Type::KeyUp;
        events.push_back(back);
        state_->backHeld = false;
    } else if (state_->backPresses > 0) {
        back.type = InputEvent::Type::KeyDown;
        events.push_back(back);
        state_->backHeld = true;
        --state_->backPresses;
    }
    events.insert(events.end(), state_->queue.begin(), state_->queue.end());
    state_->queue.clear();
}

glm::ivec2 WebPlatform::ScreenSize() const {
    return state_ ? state_->css : glm::ivec2{0, 0};
}

ScreenInsets WebPlatform::SafeInsets() const {
    return state_ ? state_->insets : ScreenInsets{};
}

glm::ivec2 WebPlatform::FramebufferSize() const {
    return state_ ? state_->framebuffer : glm::ivec2{0, 0};
}

void WebPlatform::Present(const DrawList& list) {
    if (!state_) return;
    emscripten_webgl_make_context_current(state_->context);
    // The browser shows the drawing buffer when this callback returns: no swap call.
    state_->renderer.Render(list, state_->framebuffer);
}

void WebPlatform::Quit() {
    // A page cannot close itself, and a stopped loop would leave a frozen picture: the game
    // goes on and the player leaves with the browser's own controls.
    Log::Info("web: a page cannot close itself; the game goes on");
}

bool WebPlatform::UserActivated() const {
    return state_ && state_->activated;
}

PlatformFacts WebPlatform::Facts() const {
    // The game asks every frame (is the back key a phone's?); the browser and the page's
    // address stay what they were for the page's life, so they are read once.
    static const PlatformFacts facts = [] {
        PlatformFacts f;
        f.name = "web";
        f.isWeb = true;
        f.isAndroid = UserAgentSaysAndroid();
        f.isMobile = f.isAndroid || UserAgentSaysMobile();
        f.canQuit = false;
        f.pageOrigin = PageOrigin();
        f.pageAddress = PageAddress();
        return f;
    }();
    return facts;
}

}  // namespace engine
