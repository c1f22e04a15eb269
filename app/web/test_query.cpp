// test_query.cpp: answers the browser tests' questions as JSON, in CSS pixels from the page's
// top-left corner, so a test can put a finger exactly where the player would.
#include "app/web/test_query.hpp"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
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

Grid* TheGrid() {
    return engine::FindObjectOfType<Grid>();
}

std::string Where(engine::SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return "null";
    if (auto* box = o->GetComponent<engine::RectBox>()) return Point(box->frame().Center());
    return World(o->position());
}

std::string Answer(const std::string& what) {
    if (what == "level") return std::to_string(PlayerData::LevelNumber());
    if (what == "sound") return PlayerData::IsMusicOn() ? "true" : "false";
    if (what == "menu button") {
        // The HUD's button and the menu dialog share the name "Menu": ask the play screen.
        auto* screen = engine::FindObjectOfType<PlayScreen>();
        return Where(screen ? screen->m_Menu : nullptr);
    }
    if (what == "scene") return "\"" + engine::Scenes::ActiveName() + "\"";
    Grid* grid = TheGrid();
    if (what == "head" || what == "tail") {
        if (!grid || !grid->snakeHead) return "null";
        Snake& snake = *grid->snakeHead;
        if (what == "head" || snake.snakeBodyPartList.empty())
            return World(snake.gameObject().position());
        return World(snake.snakeBodyPartList.back()->gameObject().position());
    }
    int x = 0, y = 0;
    if (std::sscanf(what.c_str(), "square %d %d", &x, &y) == 2) {
        return grid ? World({static_cast<float>(x), static_cast<float>(y), 0}) : "null";
    }
    if (what.rfind("object ", 0) == 0) {
        return Where(engine::FindObject(what.substr(7)));
    }
    return "null";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* inkworm_query(const char* what) {
    static std::string answer;
    answer = Answer(what ? what : "");
    return answer.c_str();
}

void ExposeTestQuery() {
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
    });
    // clang-format on
}

}  // namespace inkworm
