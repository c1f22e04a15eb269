// art_sheet_test.cpp: draws a small board with the game's art through the real renderer, the
// way a level shows it, and checks that every colour's segment and cell read as that colour.
// The frame is kept as art_sheet.png in the test build folder for a look by eye.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/desktop/desktop_platform.hpp"
#include "game/art/art.hpp"
#include "tests/support/draw_items.hpp"

namespace inkworm {
namespace {

using test_support::AddSprite;

TEST(ArtSheet, EachColourReadsOnTheBoard) {
    engine::DesktopPlatform platform;
    engine::DesktopOptions o;
    o.width = 540;
    o.height = 960;
    o.resizable = false;
    o.audio = false;
    if (!platform.Open(o)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    RegisterArt();

    engine::DrawList list;
    list.clearColor = kBackgroundColor;
    list.screenSize = {540, 960};
    list.cameraPosition = {2.5f, 3.5f};
    list.cameraOrthoSize = 6;
    // Row y = 0..5: colour 1..6; column 0 a board cell, 1 a painted cell, 2 a resting
    // segment on a cell, 3 a lifted one, 4 the snake's line and marks.
    for (int c = 1; c <= 6; ++c) {
        float y = c - 1.0f;
        for (int x = 0; x < 5; ++x) AddSprite(list, kTileTexture, {x, y}, {1, 1}, 0);
        AddSprite(list, CellTexture(c), {0, y}, {1, 1}, 1);
        AddSprite(list, PaintedCellTexture(c), {1, y}, {1, 1}, 1);
        AddSprite(list, CellTexture(c), {2, y}, {1, 1}, 1);
        AddSprite(list, SegmentTexture(c, false), {2, y}, {1, 1}, 3);
        AddSprite(list, SegmentTexture(c, true), {3, y}, {1.1f, 1.1f}, 3);
        AddSprite(list, SegmentTexture(c, false), {4, y}, {1, 1}, 3);
    }
    engine::DrawItem line;
    line.kind = engine::DrawItem::Kind::Polyline;
    line.points = {{4, 0}, {4, 5}};
    line.width = kSnakeLineWidth;
    line.color = kSnakeLineColor;
    line.sortingOrder = 2;
    list.world.push_back(line);
    AddSprite(list, kHeadTexture, {4, 5}, {1, 1}, 4);
    AddSprite(list, kTailTexture, {4, 0}, {1, 1}, 4);
    for (int x = 0; x < 5; ++x) AddSprite(list, kWallTexture, {x, 5.5f}, kWallSize, 5);
    AddSprite(list, kWallTexture, {-0.5f, 5}, kWallSize, 5, 1.5707963f);
    AddSprite(list, kRingTexture, {1, 7}, {0.7f, 0.7f}, 6);
    AddSprite(list, kHandTexture, glm::vec2(1, 7) - kHandTip * 1.6f, {1.6f, 1.6f}, 7);
    engine::DrawItem text;
    text.kind = engine::DrawItem::Kind::Text;
    text.text = "Level 12 · Уровень · Niveau é";
    text.fontSize = 34;
    text.position = {270, 900};
    list.overlay.push_back(text);

    engine::Image img = platform.Capture(list);
    engine::WritePng(std::string(INKWORM_TEST_OUTPUT_DIR) + "/art_sheet.png", img);

    auto pixel = [&](glm::vec2 world, glm::vec2 offset = {0, 0}) {
        glm::vec2 n = (world + offset - list.cameraPosition) /
                      glm::vec2(list.cameraOrthoSize * 540 / 960.0f, list.cameraOrthoSize);
        int px = int((n.x + 1) / 2 * img.width), py = int((1 - n.y) / 2 * img.height);
        const auto* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    };
    auto distance = [](glm::vec3 a, glm::vec4 b) { return glm::length(a - glm::vec3(b)); };
    for (int c = 1; c <= 6; ++c) {
        float y = c - 1.0f;
        // Off the mark, near a corner of the body: the segment shows its colour, nearer it than
        // any other colour of the palette.
        glm::vec3 seg = pixel({2, y}, {-0.28f, -0.28f});
        glm::vec3 cell = pixel({1, y}, {-0.3f, -0.3f});
        for (int other = 1; other <= 6; ++other) {
            if (other == c) continue;
            EXPECT_LT(distance(seg, ArtColor(c)), distance(seg, ArtColor(other)))
                << "segment " << c << " looks like " << other;
            EXPECT_LT(distance(cell, ArtColor(c)), distance(cell, ArtColor(other)))
                << "painted cell " << c << " looks like " << other;
        }
        // An empty cell is dimmer than its painted self, so progress shows.
        glm::vec3 empty = pixel({0, y}, {-0.3f, -0.3f});
        EXPECT_LT(glm::length(empty), glm::length(cell)) << "colour " << c;
    }
}

}  // namespace
}  // namespace inkworm
