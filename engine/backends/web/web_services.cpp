// web_services.cpp: the page's JavaScript behind vibration, share, the back gesture, the user
// agent and the audio context, and the installation of the web services.
// Serves: the web services
// Limits: each call checks that the browser has the feature; a missing one does nothing
// Depends on: emscripten.h, emscripten/html5.h
#include "engine/backends/web/web_services.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/services/address_opener.hpp"
#include "engine/services/share.hpp"
#include "engine/services/vibration.hpp"

namespace engine {
namespace {

// clang-format off
EM_JS(int, js_has_share, (), { return typeof navigator !== 'undefined' && !!navigator.share ? 1 : 0; });
// clang-format on

// navigator.share answers later; a refusal (the sheet dismissed) is normal and only logged.
// clang-format off
EM_JS(int, js_share, (const char* title, const char* text), {
    if (typeof navigator === 'undefined' || !navigator.share) return 0;
    try {
        var data = {text : UTF8ToString(text)};
        var t = UTF8ToString(title);
        if (t.length) data.title = t;
        navigator.share(data).catch(function(e) { console.info('share: ' + e.name); });
        return 1;
    } catch (e) {
        console.info('share: ' + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, js_user_agent_has, (const char* word), {
    return typeof navigator !== 'undefined' && navigator.userAgent.indexOf(UTF8ToString(word)) >= 0
               ? 1
               : 0;
});
// clang-format on

// A new tab for the address, cut off from this page; 0 when the browser blocked it.
// clang-format off
EM_JS(int, js_open_address, (const char* address), {
    var w = window.open(UTF8ToString(address), '_blank');
    if (!w) return 0;
    w.opener = null;
    return 1;
});
// clang-format on

// Our own history entry on top of the page's: the back gesture pops it, and we count a press.
// Browsers skip an entry that a page added without a user gesture when the player goes back,
// which would leave the page: so the entry goes in (and in again after each back) only inside
// the player's touch, click or key, and never twice. A reload that lands on our entry keeps it.
// clang-format off
EM_JS(void, js_watch_back, (), {
    if (Module['inkwormBack']) return;
    var back = Module['inkwormBack'] = {presses : 0, armed : !!(history.state && history.state['inkworm'])};
    function arm() {
        if (back.armed) return;
        back.armed = true;
        history.pushState({'inkworm' : true}, "");
    }
    back['arm'] = arm;
    ['touchend', 'mousedown', 'keydown'].forEach(function(type) {
        window.addEventListener(type, arm, true);
    });
    window.addEventListener('popstate', function() {
        back.presses++;
        back.armed = false;
    });
});
// clang-format on

// Puts our entry back without a gesture, once the player has touched the page: the browser
// skips entries only of a page that never had a user's touch, click or key.
// clang-format off
EM_JS(void, js_keep_back, (), {
    var b = Module['inkwormBack'];
    if (!b || b.armed) return;
    var activation = navigator['userActivation'];
    if (activation && !activation['hasBeenActive']) return;
    b['arm']();
});
// clang-format on

// clang-format off
EM_JS(int, js_take_back, (), {
    var b = Module['inkwormBack'];
    if (!b) return 0;
    var n = b.presses;
    b.presses = 0;
    return n;
});
// clang-format on

// clang-format off
EM_JS(void, js_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
    }
});
// clang-format on

}  // namespace

void InstallWebServices(const std::string& storageKey, std::function<bool()> activated) {
    Preferences::SetBackend(std::make_unique<LocalStoragePreferenceBackend>(storageKey));
    static FetchTransport transport;
    WebRequest::SetTransport(&transport);
    // Browsers ignore (and warn about) vibration before the first user gesture.
    Vibration::SetHook([activated = std::move(activated)](int ms) {
        if (activated && activated()) emscripten_vibrate(ms);
    });
    AddressOpener::SetHandler([](const std::string& address, std::string& error) {
        if (js_open_address(address.c_str())) return true;
        error = "the browser blocked the new tab";
        return false;
    });
    // Without navigator.share no handler goes in, so Share::IsAvailable tells the truth.
    if (js_has_share()) {
        Share::SetHandler([](const std::string&, const std::string& subject,
                             const std::string& text, std::string& error) {
            if (js_share(subject.c_str(), text.c_str())) return true;
            error = "the browser refused to open its share sheet";
            return false;
        });
    }
}

void WatchBackGesture() {
    js_watch_back();
}

int TakeBackPresses() {
    return js_take_back();
}

void KeepBackGesture() {
    js_keep_back();
}

bool UserAgentSaysAndroid() {
    return js_user_agent_has("Android") != 0;
}

bool UserAgentSaysMobile() {
    return js_user_agent_has("Mobile") != 0 || js_user_agent_has("iPhone") != 0;
}

// One part of the page's address ("origin", "pathname"), as text; empty where there is none.
// clang-format off
EM_JS(char*, js_location, (const char* part), {
    var k = UTF8ToString(part);
    var v = (typeof location !== 'undefined' && location[k]) ? String(location[k]) : "";
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// clang-format on

static std::string Location(const char* part) {
    char* text = js_location(part);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

std::string PageOrigin() {
    const std::string out = Location("origin");
    // An opaque origin (a file:// page) reads "null": no server of its own.
    return out == "null" ? std::string() : out;
}

std::string PageAddress() {
    const std::string origin = PageOrigin();
    return origin.empty() ? std::string() : origin + Location("pathname");
}

void ResumeWebAudio() {
    js_resume_audio();
}

}  // namespace engine
