// engine_frame.cpp: the cost of one frame step with N scene objects, each with one component,
// one sprite and one running tween; reported per object so sizes compare directly. The
// sprites' sorting orders interleave as the board's do (cells, walls, segments, marks created
// in turns), so the draw list really has to be ordered every frame.
#include <benchmark/benchmark.h>

#include "bench/fixed_iterations.hpp"
#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/sprite.hpp"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 1; }
};

void FrameStep(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const int n = static_cast<int>(state.range(0));
    engine::HeadlessEngine h;
    for (int i = 0; i < n; ++i) {
        auto& o = engine::SceneObject::Create("Obj");
        o.SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
        o.AddComponent<Spinner>();
        // Cells, walls, segments and marks use four orders, made in interleaved turns.
        static constexpr int kOrders[] = {0, 5, 2, 7};
        o.AddComponent<engine::Sprite>().sortingOrder = kOrders[i % 4];
        engine::Tweens::Move(o, {0, 0, 0}, 1.0).SetRelative().SetLoops(-1);
    }
    h.Step();
    for (auto _ : state) h.Step();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
INKWORM_BENCHMARK(FrameStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
