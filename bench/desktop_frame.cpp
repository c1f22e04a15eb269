// desktop_frame.cpp: what a desktop frame costs: turning a level-sized draw list into vertices,
// drawing it with GL (when a display is there), and the start-up work of art, font and sounds.
#include <benchmark/benchmark.h>

#include "bench/fixed_iterations.hpp"
#include "game/art/art.hpp"
#include "game/art/sounds.hpp"

#ifdef INKWORM_HAS_DESKTOP
#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/backends/gl/font_atlas.hpp"
#include "engine/backends/gl/frame_mesh.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture_registry.hpp"
#include "tests/support/draw_items.hpp"

namespace {

using test_support::AddSprite;

// A 12 × 12 board as a level shows it: tiles, cells, walls, a 40-segment snake with its line,
// and the play screen's texts.
engine::DrawList LevelFrame() {
    inkworm::RegisterArt();
    engine::DrawList list;
    // Cell centres run from 0 to 11 on both axes, so 5.5 is the middle of the board.
    list.cameraPosition = {5.5f, 5.5f};
    list.cameraOrthoSize = 11;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) {
            AddSprite(list, inkworm::kTileTexture, {x, y}, {1, 1}, 0);
            // The argument stays within 1..6: x = 2, y = 1 gives 17 % 6 = 5, hence 6. A step in x
            // changes it by one and a step in y by three, modulo 6, so side-by-side cells never
            // get the same one.
            AddSprite(list, inkworm::CellTexture(1 + (x * 7 + y * 3) % 6), {x, y}, {1, 1}, 1);
        }
    for (int i = 0; i < 12; ++i) {
        // Walls sit half a square outside the outermost cell centres, 12 per side; the left and
        // right ones get a quarter turn (pi / 2).
        AddSprite(list, inkworm::kWallTexture, {i, -0.5f}, inkworm::kWallSize, 5);
        AddSprite(list, inkworm::kWallTexture, {i, 11.5f}, inkworm::kWallSize, 5);
        AddSprite(list, inkworm::kWallTexture, {-0.5f, i}, inkworm::kWallSize, 5, 1.5707963f);
        AddSprite(list, inkworm::kWallTexture, {11.5f, i}, inkworm::kWallSize, 5, 1.5707963f);
    }
    engine::DrawItem line;
    line.kind = engine::DrawItem::Kind::Polyline;
    line.width = inkworm::kSnakeLineWidth;
    line.sortingOrder = 2;
    for (int i = 0; i < 40; ++i) {
        glm::vec2 p{i % 10, i / 10};
        // Odd rows run backwards so the path never jumps: i = 9 is (9, 0), and i = 10 turns from
        // (0, 1) into (9, 1), one square away.
        if ((i / 10) % 2) p.x = 9 - p.x;
        line.points.push_back(p);
        AddSprite(list, inkworm::SegmentTexture(1 + i % 6, false), p, {1, 1}, 3);
    }
    list.world.push_back(line);
    for (const char* t : {"Level 12", "Menu", "Restart", "Great!", "Уровень 12"}) {
        engine::DrawItem text;
        text.kind = engine::DrawItem::Kind::Text;
        text.text = t;
        text.fontSize = 32;
        text.position = {270, 900};
        list.overlay.push_back(text);
    }
    return list;
}

void BuildFrameMesh(benchmark::State& state) {
    engine::DrawList list = LevelFrame();
    engine::FontAtlas font;
    font.Bake();
    engine::FrameMesh mesh;
    for (auto _ : state) {
        // Only the build is timed; the list and the baked font are made once beforehand. The
        // callback accepts every name, and no platform is opened.
        mesh.Build(list, {1080, 1920}, &font, [](const std::string&) { return true; });
        benchmark::DoNotOptimize(mesh.Vertices().data());
    }
    state.counters["vertices"] = double(mesh.Vertices().size());
    state.counters["batches"] = double(mesh.Batches().size());
}
INKWORM_BENCHMARK(BuildFrameMesh);

void RenderFrameWithGl(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::DesktopPlatform platform;
    engine::DesktopOptions o;
    // Waiting for the display's refresh would hide the cost of the drawing.
    o.vsync = false;
    o.audio = false;
    if (!platform.Open(o)) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run)");
        return;
    }
    engine::DrawList list = LevelFrame();
    for (auto _ : state) {
        // Reading one pixel back waits for the frame to finish drawing.
        engine::Image img = platform.Capture(list);
        benchmark::DoNotOptimize(img.rgba.data());
    }
    state.counters["draw_calls"] = platform.LastDrawCalls();
}
INKWORM_BENCHMARK(RenderFrameWithGl)->Unit(benchmark::kMillisecond);

void BakeFont(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh atlas per iteration means none starts with one already baked; its construction
        // and destruction are timed too.
        engine::FontAtlas font;
        benchmark::DoNotOptimize(font.Bake());
    }
}
INKWORM_BENCHMARK(BakeFont)->Unit(benchmark::kMillisecond);

}  // namespace
#endif

namespace {

// Stands outside the desktop block, so this and ShapeMarks also run in builds without it. One
// iteration covers the whole set of names, so the time is for all clips together.
void SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : inkworm::kSoundNames) {
            auto clip = inkworm::SynthesizeSound(name);
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
}
INKWORM_BENCHMARK(SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

void ShapeMarks(benchmark::State& state) {
    // The inner loop of the art: one distance per pixel per shape.
    float sum = 0;
    for (auto _ : state) {
        // Index i walks a 128 x 128 grid with coordinates from -1 to just under 1: i = 200 is
        // column 72, row 1, hence (0.125, -0.984375).
        for (int c = 1; c <= inkworm::kArtColorCount; ++c)
            for (int i = 0; i < 128 * 128; ++i)
                sum += inkworm::ShapeMarkDistance(c, {(i % 128) / 64.0f - 1, (i / 128) / 64.0f - 1},
                                                  0.4f);
        benchmark::DoNotOptimize(sum);
    }
}
INKWORM_BENCHMARK(ShapeMarks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
