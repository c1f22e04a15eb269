// test_query.cpp: answers the browser tests' questions as JSON, in CSS pixels from the page's
// top-left corner, so a test can put a finger exactly where the player would; starts web
// requests with chosen limits for the fetch test; and points rank reports at a test's service.
#include "app/web/test_query.hpp"

#include <emscripten.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/web/web_services.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/play_screen.hpp"

namespace inkworm {
namespace {

std::string Point(glm::vec2 screen) {
    // Screen points run from the bottom-left corner; the page's from the top-left.
    engine::Engine* e = engine::Engine::Current();
    const float height = e ? static_cast<float>(e->platform().ScreenSize().y) : 0.0f;
    char text[96];
    std::snprintf(text, sizeof text, "{\"x\":%.2f,\"y\":%.2f}", screen.x, height - screen.y);
    return text;
}

std::string World(glm::vec3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "null";
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return Point({s.x, s.y});
}

// "square X Y": the board square a test asks about (whole numbers, either may be negative).
std::optional<glm::ivec2> SquareAsked(std::string_view what) {
    constexpr std::string_view kPrefix = "square ";
    if (what.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    what.remove_prefix(kPrefix.size());
    glm::ivec2 square{};
    const char* end = what.data() + what.size();
    auto [afterX, ex] = std::from_chars(what.data(), end, square.x);
    if (ex != std::errc() || afterX == end || *afterX != ' ') return std::nullopt;
    auto [afterY, ey] = std::from_chars(afterX + 1, end, square.y);
    if (ey != std::errc()) return std::nullopt;
    return square;
}

Grid* TheGrid() {
    return engine::FindObjectOfType<Grid>();
}

std::string Where(engine::SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return "null";
    if (auto* box = o->GetComponent<engine::RectBox>()) return Point(box->frame().Center());
    return World(o->position());
}

int& SceneLoads() {
    static int loads = 0;
    return loads;
}

// A UI object's last layout as {x, y, w, h}: its top-left corner and size, CSS pixels.
std::string Box(engine::SceneObject* o) {
    auto* box = o && o->activeInHierarchy() ? o->GetComponent<engine::RectBox>() : nullptr;
    if (!box) return "null";
    const engine::UiFrame& f = box->frame();
    const glm::vec2 lo = glm::min(f.Min(), f.Max()), hi = glm::max(f.Min(), f.Max());
    engine::Engine* e = engine::Engine::Current();
    const float height = e ? static_cast<float>(e->platform().ScreenSize().y) : 0.0f;
    char text[160];
    std::snprintf(text, sizeof text, "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f}", lo.x,
                  height - hi.y, hi.x - lo.x, hi.y - lo.y);
    return text;
}

std::string Answer(const std::string& what) {
    if (what == "level") return std::to_string(PlayerData::LevelNumber());
    if (what == "rank")
        return "{\"player\":\"" + PlayerData::RankPlayerId() +
               "\",\"allPlayers\":" + std::to_string(PlayerData::AllPlayers()) +
               ",\"playersAhead\":" + std::to_string(PlayerData::PlayersAhead()) + "}";
    if (what == "drag") {
        // Which end the player holds, or null.
        auto* input = engine::FindObjectOfType<InputController>();
        if (!input || !input->draggedFigure) return "null";
        return input->isHead ? "\"head\"" : "\"tail\"";
    }
    if (what == "held") {
        // How many keys, pointers and fingers the game sees held down.
        int keys = 0;
        for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
            keys += engine::Input::KeyHeld(static_cast<engine::Key>(k)) ? 1 : 0;
        return "{\"keys\":" + std::to_string(keys) +
               ",\"pointer\":" + (engine::Input::PointerHeld() ? "true" : "false") +
               ",\"touches\":" + std::to_string(engine::Input::TouchCount()) + "}";
    }
    if (what == "dialogs") {
        std::string list = "[";
        for (const Dialog* d : Dialog::activeDialogs)
            list += (list.size() > 1 ? ",\"" : "\"") + d->mDialogName + "\"";
        return list + "]";
    }
    if (what.rfind("box ", 0) == 0) return Box(engine::FindObject(what.substr(4)));
    if (what == "sound") return PlayerData::IsMusicOn() ? "true" : "false";
    if (what == "menu button") {
        // The HUD's button and the menu dialog share the name "Menu": ask the play screen.
        auto* screen = engine::FindObjectOfType<PlayScreen>();
        return Where(screen ? screen->mMenu : nullptr);
    }
    if (what == "scene") return "\"" + engine::Scenes::ActiveName() + "\"";
    // Counters a test waits on instead of a time: frames run, and scenes loaded so far.
    if (what == "frame") return std::to_string(engine::Time::frameCount());
    if (what == "scene loads") return std::to_string(SceneLoads());
    Grid* grid = TheGrid();
    if (what == "head" || what == "tail") {
        if (!grid || !grid->snakeHead) return "null";
        Snake& snake = *grid->snakeHead;
        if (what == "head" || snake.snakeBodyPartList.empty())
            return World(snake.gameObject().position());
        return World(snake.snakeBodyPartList.back()->gameObject().position());
    }
    if (auto square = SquareAsked(what)) {
        return grid ? World({static_cast<float>(square->x), static_cast<float>(square->y), 0})
                    : "null";
    }
    if (what.rfind("object ", 0) == 0) {
        return Where(engine::FindObject(what.substr(7)));
    }
    return "null";
}

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::vector<std::shared_ptr<engine::WebRequest>>& Fetches() {
    static std::vector<std::shared_ptr<engine::WebRequest>> fetches;
    return fetches;
}

}  // namespace

// Starts a GET through the page's fetch transport with the given limits (0: the default) and
// returns its number for inkworm_fetch_result.
extern "C" EMSCRIPTEN_KEEPALIVE int inkworm_fetch(const char* url, int connectMs, int totalMs,
                                                  int maxBytes) {
    engine::WebRequestLimits limits;
    if (connectMs > 0) limits.connectTimeout = std::chrono::milliseconds(connectMs);
    if (totalMs > 0) limits.totalTimeout = std::chrono::milliseconds(totalMs);
    if (maxBytes > 0) limits.maxBodyBytes = static_cast<std::size_t>(maxBytes);
    auto request = std::make_shared<engine::WebRequest>(url ? url : "");
    engine::FetchTransport(limits).Start(request);
    Fetches().push_back(request);
    return static_cast<int>(Fetches().size()) - 1;
}

// null while the request runs, then {"ok","status","error","text"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* inkworm_fetch_result(int id) {
    static std::string answer;
    answer = "null";
    if (id >= 0 && id < static_cast<int>(Fetches().size()) && Fetches()[id]->isDone()) {
        const engine::WebRequest& r = *Fetches()[id];
        answer = std::string("{\"ok\":") + (r.error().empty() ? "true" : "false") +
                 ",\"status\":" + std::to_string(r.responseCode()) +
                 ",\"error\":" + JsonText(r.error()) + ",\"text\":" + JsonText(r.text()) + "}";
    }
    return answer.c_str();
}

// The page's stand-in for INKWORM_RANK_URL: where the game's rank reports go from now on.
extern "C" EMSCRIPTEN_KEEPALIVE void inkworm_set_rank_url(const char* url) {
    setenv("INKWORM_RANK_URL", url ? url : "", 1);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* inkworm_query(const char* what) {
    static std::string answer;
    answer = Answer(what ? what : "");
    return answer.c_str();
}

void ExposeTestQuery() {
    engine::Scenes::Loaded().Subscribe([](const std::string&) { ++SceneLoads(); });
    // clang-format off
    EM_ASM({
        Module['inkwormQuery'] = function(what) {
            var n = lengthBytesUTF8(what) + 1;
            var p = _malloc(n);
            stringToUTF8(what, p, n);
            var r = UTF8ToString(_inkworm_query(p));
            _free(p);
            return JSON.parse(r);
        };
        // Module.inkwormFetch(url, {connectMs, totalMs, maxBytes}) -> a number for
        // Module.inkwormFetchResult(n), which is null until the request has finished. The
        // limits come from the test's page script: quoted names, which the minifier keeps.
        Module['inkwormFetch'] = function(url, limits) {
            limits = limits || {};
            var n = lengthBytesUTF8(url) + 1;
            var p = _malloc(n);
            stringToUTF8(url, p, n);
            var id = _inkworm_fetch(p, limits['connectMs'] || 0, limits['totalMs'] || 0,
                                    limits['maxBytes'] || 0);
            _free(p);
            return id;
        };
        Module['inkwormFetchResult'] = function(id) {
            return JSON.parse(UTF8ToString(_inkworm_fetch_result(id)));
        };
        Module['inkwormSetRankUrl'] = function(url) {
            var n = lengthBytesUTF8(url) + 1;
            var p = _malloc(n);
            stringToUTF8(url, p, n);
            _inkworm_set_rank_url(p);
            _free(p);
        };
    });
    // clang-format on
}

}  // namespace inkworm
