// game_frame.cpp: the CPU side of one frame of the real game on its largest board among levels
// 3..3000 (most squares: the draw walk and the vertex build grow with the cells) while the
// snake is dragged: the engine's step (input, components, tweens, draw list) headless, and the
// vertex build that the GL renderer submits. Goal: under 2% of a 60 Hz frame (0.33 ms)
// together. Also the resident memory after 1000 such frames, the same frame with the controls
// mirrored for a screen reader (as the web page does), and a frame that paints.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/fixed_iterations.hpp"
#include "bench/snake_paths.hpp"
#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/data_folder.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/levels/level_builder.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"

#ifdef INKWORM_HAS_GL
#include "engine/backends/gl/font_atlas.hpp"
#include "engine/backends/gl/frame_mesh.hpp"
#endif

namespace {

int LargestLevel() {
    static int best = [] {
        int level = 3, cells = 0;
        for (int n = 3; n <= 3000; ++n) {
            auto l = inkworm::LevelBuilder::buildLevel(n);
            const int c = l->field->width() * l->field->height();
            if (c > cells) cells = c, level = n;
        }
        return level;
    }();
    return best;
}

double ResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (!std::strncmp(line, "VmRSS:", 6)) kb = std::atof(line + 6);
    std::fclose(f);
    return kb;
}

// The game booted headless on the largest level, the head held and the pointer moving. With
// `mirrored`, the interface's controls go to an accessibility sink every frame, as the web
// page's mirrored buttons take them.
struct DraggedGame {
    engine::HeadlessEngine h{{1080, 1920}};
    glm::vec2 head{0, 0};
    int frame = 0;
    explicit DraggedGame(bool mirrored = false) {
        engine::Log::SetQuiet(true);
        engine::Accessibility::Sink sink;
        if (mirrored)
            sink.controls = [](const std::vector<engine::Accessibility::Control>&, int) {};
        engine::Accessibility::SetSink(std::move(sink));
        char folder[] = "/tmp/inkworm-bench-XXXXXX";
        if (mkdtemp(folder)) engine::DataFolder::Set(folder);
        inkworm::PlayerData::SetLevelNumber(LargestLevel());
        inkworm::RegisterGame();
        h.engine.LoadSceneNow(inkworm::kBootSceneName);
        h.Seconds(1);
        const glm::vec2 square =
            inkworm::GameController::Instance->grid->snakeHead->GridCoordinates();
        head = glm::vec2(engine::Camera::main()->WorldToScreenPoint({square.x, square.y, 0}));
        h.platform.Press(head);
        h.Step();
    }
    // Wiggles inside the head's square: the drag stays live without running out of board.
    void Step() {
        h.platform.MoveTo(head + glm::vec2((frame++ % 8) * 4.0f, 0));
        h.Step();
    }
    glm::vec2 Screen(glm::vec2 world) const {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0}));
    }
};

void DragFrames(benchmark::State& state, bool mirrored) {
    DraggedGame game(mirrored);
    for (int i = 0; i < 1000; ++i) game.Step();
    state.counters["rss_kb_after_1000_frames"] = ResidentKb();
    auto* input = engine::FindObjectOfType<inkworm::InputController>();
    if (!input || !input->draggedFigure || !input->isHead) {
        state.SkipWithError("the press did not grab the snake's head");
        return;
    }
    for (auto _ : state) game.Step();
    state.counters["level"] = LargestLevel();
    state.counters["world_items"] = double(game.h.engine.drawList().world.size());
    state.counters["overlay_items"] = double(game.h.engine.drawList().overlay.size());
}
void GameFrameDuringDrag(benchmark::State& state) {
    DragFrames(state, false);
}
INKWORM_BENCHMARK(GameFrameDuringDrag)->Unit(benchmark::kMicrosecond);
// The same frame with the controls mirrored for a screen reader, as on the web page.
void GameFrameDuringDragMirrored(benchmark::State& state) {
    DragFrames(state, true);
}
INKWORM_BENCHMARK(GameFrameDuringDragMirrored)->Unit(benchmark::kMicrosecond);

// A frame in which the head steps one square and paints the square it leaves: the pointer is
// held past the middle toward the next square of the walk. The walk stops one square short of
// the win; then the tail backs the snake out again, outside the timing, and the head is taken
// up anew.
void GameFrameWhilePainting(benchmark::State& state) {
    DraggedGame game;
    const std::vector<glm::vec2> walk =
        inkworm::bench::Walk(*inkworm::LevelBuilder::buildLevel(LargestLevel()));
    inkworm::Snake& snake = *inkworm::GameController::Instance->grid->snakeHead;
    const std::vector<glm::vec2> path = inkworm::bench::Path(snake, walk);
    std::size_t next = 0;
    glm::vec2 square = snake.GridCoordinates();
    int painted = 0;
    for (auto _ : state) {
        if (next + 1 == walk.size()) {
            state.PauseTiming();
            game.h.platform.Release();
            game.h.Seconds(1);
            // After `next` head steps the tail stands on path[next]; back it out to path[0].
            game.h.platform.Press(game.Screen(path[next]));
            game.h.Step();
            for (std::size_t t = next; t > 0; --t) {
                game.h.platform.MoveTo(
                    game.Screen(inkworm::bench::StepPoint(path[t], path[t - 1])));
                game.h.Step();
            }
            game.h.platform.Release();
            game.h.Seconds(1);
            square = snake.GridCoordinates();
            game.h.platform.Press(game.Screen(square));
            game.h.Step();
            next = 0;
            state.ResumeTiming();
        }
        game.h.platform.MoveTo(game.Screen(inkworm::bench::StepPoint(square, walk[next])));
        game.h.Step();
        square = walk[next++];
        ++painted;
    }
    if (snake.GridCoordinates() != square) state.SkipWithError("the head missed a step");
    state.counters["level"] = LargestLevel();
    state.counters["squares_painted"] = painted;
}
INKWORM_BENCHMARK(GameFrameWhilePainting)->Unit(benchmark::kMicrosecond);

#ifdef INKWORM_HAS_GL
void GameFrameVertices(benchmark::State& state) {
    DraggedGame game;
    game.Step();
    engine::FontAtlas font;
    font.Bake();
    engine::FrameMesh mesh;
    for (auto _ : state) {
        mesh.Build(game.h.engine.drawList(), {1080, 1920}, &font,
                   [](const std::string&) { return true; });
        benchmark::DoNotOptimize(mesh.Vertices().data());
    }
    state.counters["vertices"] = double(mesh.Vertices().size());
    state.counters["batches"] = double(mesh.Batches().size());
}
INKWORM_BENCHMARK(GameFrameVertices)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
