// art_test.cpp: the procedural art: every documented texture exists with sane pixels, the six
// level colours stay apart for the common colour blindnesses, and their marks differ in shape.
#include "game/art/art.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/texture_registry.hpp"
#include "tests/art/drawn_texture.hpp"

namespace inkworm {
namespace {

using art_test::Texture;

float AlphaAt(const engine::Image& img, float u, float v) {  // u, v in 0..1 from the top-left
    int x = std::min(int(u * img.width), img.width - 1),
        y = std::min(int(v * img.height), img.height - 1);
    return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] / 255.0f;
}

TEST(Art, EveryNamedTextureIsRegisteredAndDrawn) {
    std::vector<std::string> names = {kTileTexture,      kWallTexture,   kHeadTexture,
                                      kTailTexture,      kHandTexture,   kRingTexture,
                                      kRoundRectTexture, kCircleTexture, kShadowTexture};
    for (int c = 1; c <= kArtColorCount; ++c) {
        names.push_back(CellTexture(c));
        names.push_back(PaintedCellTexture(c));
        names.push_back(SegmentTexture(c, false));
        names.push_back(SegmentTexture(c, true));
    }
    for (const std::string& name : names) {
        const engine::Image& img = Texture(name);
        ASSERT_GT(img.width, 0) << name;
        ASSERT_EQ(img.rgba.size(), size_t(img.width) * img.height * 4) << name;
        // Power-of-two sizes let the renderer mipmap them for small phone cells.
        EXPECT_EQ(img.width & (img.width - 1), 0) << name;
        EXPECT_EQ(img.height & (img.height - 1), 0) << name;
        float opaque = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) opaque += img.rgba[i] / 255.0f;
        EXPECT_GT(opaque, 0.02f * img.width * img.height) << name << " is (nearly) empty";
    }
    // Pictures of one square keep a transparent margin so neighbours do not touch.
    for (int c = 1; c <= 6; ++c) {
        const engine::Image& seg = Texture(SegmentTexture(c, false));
        EXPECT_LT(AlphaAt(seg, 0.01f, 0.5f), 0.05f) << c;
        EXPECT_GT(AlphaAt(seg, 0.5f, 0.5f), 0.95f) << c;
    }
    // The hand's fingertip is where kHandTip says.
    const engine::Image& hand = Texture(kHandTexture);
    glm::vec2 tip = glm::vec2(0.5f + kHandTip.x, 0.5f - kHandTip.y);
    EXPECT_GT(AlphaAt(hand, tip.x, tip.y + 0.03f), 0.5f);
    EXPECT_LT(AlphaAt(hand, tip.x, tip.y - 0.05f), 0.5f);
}

// The eyes on the head and the ring on the tail leave the colour's shape mark under them
// uncovered, resting or lifted, so a player who cannot tell the colours reads both ends; and
// each end still carries its own sign.
TEST(Art, HeadAndTailMarksLeaveTheColourMarkUncovered) {
    for (const std::string& end : {kHeadTexture, kTailTexture}) {
        const engine::Image& img = Texture(end);
        ASSERT_GT(img.width, 0);
        float shown = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) shown += img.rgba[i] / 255.0f;
        EXPECT_GT(shown, 0.03f * img.width * img.height) << end << " shows no sign of its own";
        for (int c = 1; c <= kArtColorCount; ++c) {
            for (float lift : {0.0f, 0.05f}) {
                int mark = 0, covered = 0;
                for (int y = 0; y < img.height; ++y) {
                    for (int x = 0; x < img.width; ++x) {
                        const glm::vec2 p{(x + 0.5f) / img.width * 2 - 1,
                                          1 - (y + 0.5f) / img.height * 2};
                        // A pixel's width in from the mark's edge.
                        if (ShapeMarkDistance(c, p - glm::vec2(0, lift), kSegmentMarkSize) >
                            -2.0f / img.width)
                            continue;
                        ++mark;
                        covered += img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 12;
                    }
                }
                ASSERT_GT(mark, 50);
                EXPECT_EQ(covered, 0) << end << " covers " << covered << " of " << mark
                                      << " pixels of the " << ArtShapeName(c) << " mark";
            }
        }
    }
}

TEST(Art, LiftedSegmentsLookLifted) {
    for (int c = 1; c <= 6; ++c) {
        const engine::Image& rest = Texture(SegmentTexture(c, false));
        const engine::Image& lifted = Texture(SegmentTexture(c, true));
        // The lifted piece casts a longer shadow: more covered pixels below the body.
        float restBelow = 0, liftedBelow = 0;
        for (float u = 0.1f; u < 0.9f; u += 0.02f) {
            restBelow += AlphaAt(rest, u, 0.94f);
            liftedBelow += AlphaAt(lifted, u, 0.94f);
        }
        EXPECT_GT(liftedBelow, restBelow + 1) << "colour " << c;
    }
}

// Colour-blindness simulation (Machado, Oliveira and Fernandes 2009, full severity) in linear
// RGB, compared in CIELAB.
glm::vec3 Linear(glm::vec4 c) {
    auto f = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return {f(c.r), f(c.g), f(c.b)};
}

glm::vec3 Lab(glm::vec3 rgb) {
    rgb = glm::clamp(rgb, glm::vec3(0), glm::vec3(1));
    glm::vec3 xyz{0.4124f * rgb.r + 0.3576f * rgb.g + 0.1805f * rgb.b,
                  0.2126f * rgb.r + 0.7152f * rgb.g + 0.0722f * rgb.b,
                  0.0193f * rgb.r + 0.1192f * rgb.g + 0.9505f * rgb.b};
    xyz /= glm::vec3(0.95047f, 1, 1.08883f);
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
    return {116 * f(xyz.y) - 16, 500 * (f(xyz.x) - f(xyz.y)), 200 * (f(xyz.y) - f(xyz.z))};
}

TEST(Art, LevelColoursStayApartForColourBlindEyes) {
    struct Vision {
        const char* name;
        glm::mat3 m;  // rows as written; glm is column-major, hence the transpose below
    } visions[] = {
        {"normal", glm::mat3(1)},
        {"protanopia",
         {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f,
          1.051998f}},
        {"deuteranopia",
         {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f,
          0.968881f}},
        {"tritanopia",
         {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f,
          0.303900f}},
    };
    for (const Vision& v : visions) {
        for (int a = 1; a <= 6; ++a) {
            for (int b = a + 1; b <= 6; ++b) {
                glm::vec3 la = Lab(glm::transpose(v.m) * Linear(ArtColor(a)));
                glm::vec3 lb = Lab(glm::transpose(v.m) * Linear(ArtColor(b)));
                EXPECT_GT(glm::length(la - lb), 15) << v.name << ": colours " << a << " and " << b;
            }
        }
    }
}

TEST(Art, ShapeMarksDifferByShapeAlone) {
    // Masks of the marks at one size: no two nearly coincide (a circle and a square of one
    // size already share 84% of their area, so the bar sits above that).
    constexpr int n = 64;
    std::vector<std::vector<bool>> masks(kArtColorCount + 1);
    for (int c = 1; c <= kArtColorCount; ++c) {
        masks[c].resize(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                masks[c][y * n + x] =
                    ShapeMarkDistance(c, {(x + 0.5f) / n * 2 - 1, (y + 0.5f) / n * 2 - 1}, 0.8f) <
                    0;
    }
    for (int a = 1; a <= kArtColorCount; ++a) {
        for (int b = a + 1; b <= kArtColorCount; ++b) {
            int both = 0, either = 0;
            for (int i = 0; i < n * n; ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            ASSERT_GT(either, 0);
            EXPECT_LT(float(both) / either, 0.88f) << ArtShapeName(a) << " vs " << ArtShapeName(b);
        }
    }
}

}  // namespace
}  // namespace inkworm
