// board_drag.cpp: the cost of one head-drag frame on the largest snake of levels 3..3000, and
// of a whole solve of that level by the autoplay bot's pointer script.
#include <benchmark/benchmark.h>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/board/grid.hpp"
#include "game/board/level_setup.hpp"
#include "game/flow/action_controller.hpp"
#include "game/levels/level_builder.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/snake.hpp"

namespace {

int LargestSnakeLevel() {
    static int best = [] {
        int level = 3;
        std::size_t most = 0;
        for (int n = 3; n <= 3000; ++n) {
            const auto l = inkworm::LevelBuilder::buildLevel(n);
            if (l->snake->size() > most) most = l->snake->size(), level = n;
        }
        return level;
    }();
    return best;
}

std::vector<glm::vec2> Walk(const inkworm::CoilLevel& level) {
    std::vector<glm::vec2> walk;
    for (auto it = level.snake->rbegin(); it != level.snake->rend(); ++it)
        walk.emplace_back(static_cast<float>((*it)->Destination.x),
                          static_cast<float>((*it)->Destination.y));
    return walk;
}

struct Rig {
    engine::HeadlessEngine h;
    std::shared_ptr<inkworm::CoilLevel> level;
    inkworm::Grid* grid = nullptr;
    glm::vec2 pointer{0, 0};
    int frames = 0;

    Rig() {
        engine::Log::SetQuiet(true);
        inkworm::RegisterGame();
        inkworm::RegisterBoardScene();
        level = inkworm::LevelBuilder::buildLevel(LargestSnakeLevel());
    }
    void Load() {
        inkworm::ActionController::Clear();
        h.engine.LoadSceneNow(inkworm::kBoardSceneName);
        grid = inkworm::BuildLevelIntoScene(*level);
        h.Step();
    }
    glm::vec2 Screen(glm::vec2 w) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint({w, 0}));
    }
    void Press(glm::vec2 w) { pointer = w, h.platform.Press(Screen(w)), h.Step(), ++frames; }
    void Move(glm::vec2 w) { pointer = w, h.platform.MoveTo(Screen(w)), h.Step(), ++frames; }
    void Through(const std::vector<glm::vec2>& points) {
        for (glm::vec2 t : points)
            for (float left = glm::distance(pointer, t); left > 1e-4f;
                 left = glm::distance(pointer, t))
                Move(left <= 0.2f ? t : pointer + (t - pointer) * (0.2f / left));
    }
};

// One OnDrag with the whole snake inside the board and the pointer 0.4 ahead of the head.
void BM_OnDragFrame(benchmark::State& state) {
    Rig rig;
    rig.Load();
    std::vector<glm::vec2> walk = Walk(*rig.level);
    walk.resize(walk.size() - 1);
    rig.Press(glm::vec2(rig.grid->snakeHead->gameObject().position()));
    rig.Through(walk);
    inkworm::Snake& snake = *rig.grid->snakeHead;
    for (auto _ : state) snake.OnDrag();
    state.counters["segments"] = static_cast<double>(rig.level->snake->size());
    state.counters["level"] = rig.level->number;
}
BENCHMARK(BM_OnDragFrame);

// A whole solve: load, press, drag along the walk, release, settle.
void BM_BotSolve(benchmark::State& state) {
    Rig rig;
    int frames = 0;
    for (auto _ : state) {
        rig.frames = 0;
        rig.Load();
        rig.Press(glm::vec2(rig.grid->snakeHead->gameObject().position()));
        rig.Through(Walk(*rig.level));
        rig.h.platform.Release();
        rig.h.Frames(20);
        frames = rig.frames + 21;
        if (!rig.grid->IsFullGrid() || !rig.grid->checkSolution())
            state.SkipWithError("solve failed");
    }
    state.counters["frames"] = frames;
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BotSolve)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
