// contrast_test.cpp: the contrast ratio itself, and the palette's table: for every colour, the
// empty cell against the board, the painted cell against the empty one and the board, the
// snake's segment against both cell looks, and each shape mark against what it is drawn on.
// Every pair must reach 3:1, the floor for graphics. The colours are read from the drawn
// pictures, so the table measures what the player sees.
#include "game/art/contrast.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/render/texture_registry.hpp"
#include "game/art/art.hpp"
#include "game/art/ui_art.hpp"
#include "tests/art/drawn_texture.hpp"

namespace inkworm {
namespace {

TEST(Contrast, RatioFollowsTheGuidelinesFormula) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {1, 1, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio({1, 1, 1}, {0, 0, 0}), 21.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio({0.5f, 0.2f, 0.9f}, {0.5f, 0.2f, 0.9f}), 1.0f, 1e-6f);
    // Mid grey #777777 on white is the well-known 4.48:1.
    const float g = 0x77 / 255.0f;
    EXPECT_NEAR(ContrastRatio({g, g, g}, {1, 1, 1}), 4.48f, 0.01f);
}

using art_test::Texture;

// The picture's mean colour over the pixels where `inside` holds (canvas point -1..1, y up),
// laid over `under`.
template <class Inside>
glm::vec3 MeanColour(const engine::Image& img, glm::vec3 under, Inside inside) {
    glm::vec3 sum{0};
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::vec2 p{(x + 0.5f) / img.width * 2 - 1, 1 - (y + 0.5f) / img.height * 2};
            if (!inside(p)) continue;
            const std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            const float a = px[3] / 255.0f;
            sum += glm::vec3(px[0], px[1], px[2]) / 255.0f * a + under * (1 - a);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : under;
}

struct Look {
    glm::vec3 fill;  // the face around the mark
    glm::vec3 mark;  // the mark's ink
    glm::vec3 edge;  // the band around the face (a cell's rim, a segment's outline)
};

// The mark lies within `markSize` of the centre, the face reaches past 0.62 and the edge band
// lies between `edgeFrom` and `edgeTo` (along the sides, clear of the round corners).
Look Measure(const engine::Image& img, int color, glm::vec3 under, float markSize, float edgeFrom,
             float edgeTo) {
    Look look;
    look.edge = MeanColour(img, under, [&](glm::vec2 p) {
        const float r = std::max(std::abs(p.x), std::abs(p.y));
        return r > edgeFrom && r < edgeTo && std::min(std::abs(p.x), std::abs(p.y)) < 0.3f;
    });
    look.fill = MeanColour(img, under, [&](glm::vec2 p) {
        const float r = std::max(std::abs(p.x), std::abs(p.y));
        return r > markSize + 0.08f && r < 0.62f && std::abs(p.y) < 0.3f;
    });
    look.mark = MeanColour(
        img, under, [&](glm::vec2 p) { return ShapeMarkDistance(color, p, markSize) < -0.03f; });
    return look;
}

TEST(Contrast, EveryPaletteLookStandsThreeToOneFromWhatItMeets) {
    const glm::vec3 board = MeanColour(Texture(kTileTexture), glm::vec3(kBackgroundColor),
                                       [](glm::vec2 p) { return glm::length(p) < 0.5f; });
    // Where the looks meet: a cell's rim on the board, a painted face beside an empty one, a
    // segment on either, and each mark on its own face. (A segment's face and a painted face of
    // one colour are alike by design: the segment's outline parts them.)
    std::printf(
        "colour  shape      rim/board painted/empty painted/board segment/empty "
        "outline/painted mark/empty mark/painted mark/segment\n");
    for (int color = 1; color <= kArtColorCount; ++color) {
        const Look empty = Measure(Texture(CellTexture(color)), color, board, 0.36f, 0.78f, 0.83f);
        const Look painted =
            Measure(Texture(PaintedCellTexture(color)), color, board, 0.36f, 0.81f, 0.84f);
        const Look segment =
            Measure(Texture(SegmentTexture(color, false)), color, board, 0.38f, 0.73f, 0.78f);
        const struct {
            const char* pair;
            float ratio;
        } pairs[] = {
            {"empty cell's rim / board", ContrastRatio(empty.edge, board)},
            {"painted face / empty face", ContrastRatio(painted.fill, empty.fill)},
            {"painted face / board", ContrastRatio(painted.fill, board)},
            {"segment / empty face", ContrastRatio(segment.fill, empty.fill)},
            {"segment's outline / painted face", ContrastRatio(segment.edge, painted.fill)},
            {"mark / empty face", ContrastRatio(empty.mark, empty.fill)},
            {"mark / painted face", ContrastRatio(painted.mark, painted.fill)},
            {"mark / segment", ContrastRatio(segment.mark, segment.fill)},
        };
        std::printf("%6d  %-8s", color, ArtShapeName(color));
        for (const auto& p : pairs) std::printf(" %13.2f", p.ratio);
        std::printf("\n");
        for (const auto& p : pairs)
            EXPECT_GE(p.ratio, kGraphicsContrast)
                << "colour " << color << " (" << ArtShapeName(color) << "): " << p.pair;
    }
}

// The keyboard's focus ring is drawn on the board's background, on a dialog's panel and on the
// background dimmed behind a dialog: it must stand out on each.
TEST(Contrast, TheFocusRingStandsOutWhereverItIsDrawn) {
    const glm::vec3 background(kBackgroundColor), panel(kUiPanel);
    const glm::vec3 dimmed = glm::mix(background, glm::vec3(kUiDim), kUiDim.a);
    for (const glm::vec3 under : {background, panel, dimmed})
        EXPECT_GE(ContrastRatio(glm::vec3(kUiFocusRing), under), kGraphicsContrast)
            << under.r << "," << under.g << "," << under.b;
}

}  // namespace
}  // namespace inkworm
