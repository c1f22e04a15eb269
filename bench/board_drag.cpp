// board_drag.cpp: the cost of one head-drag frame on the longest snake of levels 3..3000 (the
// drag walks every segment, so the snake's length is what costs), of frames in which the head
// or the tail steps one square, and of a whole solve of that level by the bot's pointer script.
#include <benchmark/benchmark.h>

#include "bench/fixed_iterations.hpp"
#include "bench/snake_paths.hpp"
#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/levels/level_builder.hpp"
#include "game/scenes/level_setup.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/snake.hpp"

namespace {

using inkworm::bench::Path;
using inkworm::bench::StepPoint;
using inkworm::bench::Walk;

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

// One OnDrag with the whole snake inside the board and the pointer 0.4 ahead of the head: the
// pointer stands still, so the head never steps (the cheapest frame of a drag).
void BM_OnDragFrame(benchmark::State& state) {
    Rig rig;
    rig.Load();
    std::vector<glm::vec2> walk = Walk(*rig.level);
    walk.resize(walk.size() - 1);
    rig.Press(glm::vec2(rig.grid->snakeHead->gameObject().position()));
    rig.Through(walk);
    inkworm::Snake& snake = *rig.grid->snakeHead;
    for (auto _ : state) snake.OnDrag(rig.pointer);
    state.counters["segments"] = static_cast<double>(rig.level->snake->size());
    state.counters["level"] = rig.level->number;
}
INKWORM_BENCHMARK(BM_OnDragFrame);

// A whole frame in which the head steps one square along the walk and paints the square it
// leaves. When the walk is used up the level is loaded again, outside the timing.
void BM_HeadStepFrame(benchmark::State& state) {
    Rig rig;
    const std::vector<glm::vec2> walk = Walk(*rig.level);
    std::size_t next = walk.size();
    glm::vec2 head{0, 0};
    for (auto _ : state) {
        if (next == walk.size()) {
            state.PauseTiming();
            rig.h.platform.Release();
            rig.h.Step();
            rig.Load();
            head = glm::vec2(rig.grid->snakeHead->GridCoordinates());
            rig.Press(head);
            next = 0;
            state.ResumeTiming();
        }
        rig.Move(StepPoint(head, walk[next]));
        head = walk[next++];
    }
    if (rig.grid->snakeHead->GridCoordinates() != head)
        state.SkipWithError("the head missed a step");
    state.counters["level"] = rig.level->number;
}
INKWORM_BENCHMARK(BM_HeadStepFrame);

// A whole frame in which the tail backs out one square along its trail (the head gives up and
// clears a square). The head first walks the whole level and lets go, outside the timing.
void BM_TailStepFrame(benchmark::State& state) {
    Rig rig;
    const std::vector<glm::vec2> walk = Walk(*rig.level);
    std::vector<glm::vec2> path;
    std::size_t tail = 0;  // index in path of the tail's square
    for (auto _ : state) {
        if (tail == 0) {
            state.PauseTiming();
            rig.h.platform.Release();
            rig.h.Step();
            rig.Load();
            path = Path(*rig.grid->snakeHead, walk);
            rig.Press(glm::vec2(rig.grid->snakeHead->GridCoordinates()));
            rig.Through(std::vector<glm::vec2>(walk.begin(), walk.end() - 1));
            rig.h.platform.Release();
            rig.h.Frames(20);
            tail = walk.size() - 1;
            rig.Press(path[tail]);
            state.ResumeTiming();
        }
        rig.Move(StepPoint(path[tail], path[tail - 1]));
        if (rig.grid->Rules().Tail()[0] != path[tail - 1].x ||
            rig.grid->Rules().Tail()[1] != path[tail - 1].y) {
            state.SkipWithError("the tail missed a step");
            break;
        }
        --tail;
    }
    state.counters["level"] = rig.level->number;
}
INKWORM_BENCHMARK(BM_TailStepFrame);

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
        if (rig.grid->Rules().Judge().outcome != inkworm::rules::Outcome::Won)
            state.SkipWithError("solve failed");
    }
    state.counters["frames"] = frames;
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
INKWORM_BENCHMARK(BM_BotSolve)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
