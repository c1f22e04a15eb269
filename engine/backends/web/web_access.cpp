// web_access.cpp: the live region, the canvas's role and label, the mirrored buttons and the
// reduced-motion wish, in the page's DOM.
// Serves: the engine's accessibility service (engine/services/accessibility.hpp) on the web
// Limits: one canvas per page; only the buttons focus can reach are mirrored
// Depends on: emscripten.h (the page's DOM), nlohmann/json for the buttons handed to the page
#include "engine/backends/web/web_access.hpp"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/services/accessibility.hpp"

namespace engine {
namespace {

// clang-format off
EM_JS(void, js_access_install, (const char* canvasSelector), {
    if (Module['inkwormAccess']) return;
    var hidden = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
                 'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;';
    var live = document.createElement('div');
    live.id = 'inkworm-live';
    live.setAttribute('role', 'log');
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('style', hidden);
    var controls = document.createElement('div');
    controls.id = 'inkworm-controls';
    controls.setAttribute('style', hidden);
    document.body.appendChild(controls);
    document.body.appendChild(live);
    var canvas = document.querySelector(UTF8ToString(canvasSelector));
    if (canvas) canvas.setAttribute('role', 'application');
    var access = {live : live, controls : controls, canvas : canvas, presses : [], focus : [],
                  lastKey : -1e9, motion : null};
    // Enter and Space on a focused mirror reach the game as keys; a click the browser would
    // make of the same key press is not a second press.
    window.addEventListener('keydown', function(e) {
        if (e.code === 'Enter' || e.code === 'Space' || e.code === 'NumpadEnter')
            access.lastKey = performance.now();
    }, true);
    if (window.matchMedia) access.motion = window.matchMedia('(prefers-reduced-motion: reduce)');
    Module['inkwormAccess'] = access;
});

EM_JS(void, js_access_announce, (const char* text), {
    var a = Module['inkwormAccess'];
    if (!a) return;
    var p = document.createElement('p');
    p.textContent = UTF8ToString(text);
    a.live.appendChild(p);
    while (a.live.childNodes.length > 8) a.live.removeChild(a.live.firstChild);
});

EM_JS(void, js_access_label, (const char* text), {
    var a = Module['inkwormAccess'];
    if (a && a.canvas) a.canvas.setAttribute('aria-label', UTF8ToString(text));
});

EM_JS(void, js_access_controls, (const char* json, int focusedId), {
    var a = Module['inkwormAccess'];
    if (!a) return;
    var list = JSON.parse(UTF8ToString(json));
    var had = document.activeElement && a.controls.contains(document.activeElement);
    while (a.controls.firstChild) a.controls.removeChild(a.controls.firstChild);
    var focusTarget = null;
    list.forEach(function(c) {
        var b = document.createElement('button');
        b.type = 'button';
        b.textContent = c.label;
        b.dataset.id = c.id;
        b.addEventListener('click', function() {
            if (performance.now() - a.lastKey < 100) return;
            a.presses.push(c.id);
        });
        b.addEventListener('focus', function() { a.focus.push(c.id); });
        a.controls.appendChild(b);
        if (c.id === focusedId) focusTarget = b;
    });
    // The page's focus follows the game's, so a screen reader reads what the ring marks.
    if (focusTarget) focusTarget.focus({preventScroll : true});
    else if (had && a.canvas) a.canvas.focus({preventScroll : true});
});

EM_JS(int, js_access_take, (int press), {
    var a = Module['inkwormAccess'];
    if (!a) return 0;
    var q = press ? a.presses : a.focus;
    return q.length ? q.shift() : 0;
});

EM_JS(int, js_access_reduced_motion, (), {
    var a = Module['inkwormAccess'];
    return a && a.motion && a.motion.matches ? 1 : 0;
});
// clang-format on

}  // namespace

void InstallWebAccess(const std::string& canvasSelector) {
    js_access_install(canvasSelector.c_str());
    Accessibility::Sink sink;
    sink.announce = [](const std::string& text) { js_access_announce(text.c_str()); };
    sink.label = [](const std::string& text) { js_access_label(text.c_str()); };
    sink.controls = [](const std::vector<Accessibility::Control>& controls, int focusedId) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& c : controls) list.push_back({{"id", c.id}, {"label", c.label}});
        js_access_controls(list.dump().c_str(), focusedId);
    };
    Accessibility::SetSink(std::move(sink));
    Accessibility::SetReducedMotion(js_access_reduced_motion() != 0);
}

void PollWebAccess() {
    while (int id = js_access_take(0)) Accessibility::RequestFocus(id);
    while (int id = js_access_take(1)) Accessibility::RequestPress(id);
    Accessibility::SetReducedMotion(js_access_reduced_motion() != 0);
}

}  // namespace engine
