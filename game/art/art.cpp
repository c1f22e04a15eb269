// art.cpp: the cells, snake segments, walls, marks, hand and ring, painted with art_canvas.
#include "game/art/art.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_registry.hpp"
#include "game/art/art_canvas.hpp"
#include "game/art/contrast.hpp"

namespace inkworm {

namespace {

using art::Canvas;

constexpr int kSize = 128;

glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

// Okabe–Ito: vermillion, sky blue, yellow, bluish green, reddish purple, blue; then orange
// and two greys for the colours no level uses yet.
constexpr unsigned kPalette[kArtColorCount] = {0xD55E00, 0x56B4E9, 0xF0E442, 0x009E73, 0xCC79A7,
                                               0x0072B2, 0xE69F00, 0xBBBBBB, 0xEEEEEE};
constexpr const char* kShapes[kArtColorCount] = {"circle", "square", "triangle", "diamond", "plus",
                                                 "star",   "bars",   "cross",    "ring"};

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}
glm::vec4 WithAlpha(glm::vec4 c, float a) {
    return {c.r, c.g, c.b, a};
}
constexpr glm::vec4 kInkDark{0.06f, 0.07f, 0.09f, 1};
constexpr glm::vec4 kInkLight{1, 1, 1, 1};

// A mark reads best in whichever of the dark and the light ink stands further from its face.
glm::vec4 MarkColor(glm::vec4 face, float alpha) {
    const glm::vec3 f(face);
    return WithAlpha(ContrastRatio(glm::vec3(kInkDark), f) >= ContrastRatio(glm::vec3(kInkLight), f)
                         ? kInkDark
                         : kInkLight,
                     alpha);
}

float BodyShape(glm::vec2 p, glm::vec2 centre) {
    return art::RoundedBox(p, centre, {0.8f, 0.8f}, 0.3f);
}

void PaintMark(Canvas& c, int color, glm::vec2 centre, float size, glm::vec4 ink) {
    const MarkShape mark(color, size);
    c.Fill([&](glm::vec2 p) { return mark(p - centre); }, ink);
}

// The three looks of a colour stand 3:1 apart where they meet (tests/art/contrast_test.cpp
// holds the table): an empty cell is a dark face inside a light rim of its colour, so it shows
// on the board and the painted state shows on it; painting fills the face with the full colour;
// a segment is the full colour inside a near-black outline, which parts it from the painted
// cell it rests on.
glm::vec4 EmptyRim(glm::vec4 base) {
    return Mix(base, glm::vec4(1), 0.45f);
}
glm::vec4 EmptyFace(glm::vec4 base) {
    return Mix(kBackgroundColor, base, 0.24f);
}
// The board square under the cells.
glm::vec4 TileColour() {
    return Mix(kBackgroundColor, glm::vec4(1), 0.08f);
}
// `base`, lightened just enough to stand `ratio` from the board (the darkest colours need it).
glm::vec4 PaintedFace(glm::vec4 base, float ratio = kGraphicsContrast + 0.2f) {
    glm::vec4 face = base;
    for (float t = 0.04f; t <= 1 && ContrastRatio(glm::vec3(face), glm::vec3(TileColour())) < ratio;
         t += 0.04f)
        face = Mix(base, glm::vec4(1), t);
    return face;
}
glm::vec4 SegmentOutline(glm::vec4 base) {
    return Mix(base, glm::vec4(0, 0, 0, 1), 0.85f);
}

engine::Image Cell(int color, bool painted) {
    glm::vec4 base = ArtColor(color);
    Canvas c(kSize, kSize);
    const glm::vec4 rim = painted ? Mix(base, glm::vec4(0, 0, 0, 1), 0.25f) : EmptyRim(base);
    c.Fill([](glm::vec2 p) { return art::RoundedBox(p, {0, 0}, {0.86f, 0.86f}, 0.28f); }, rim);
    if (painted) {
        base = PaintedFace(base);
        c.FillShaded(
            [](glm::vec2 p) {
                return art::RoundedBox(p, {0, -0.02f}, {0.78f, 0.78f}, 0.24f);
            },
            [&](glm::vec2 p) {
                return Mix(base, Mix(base, glm::vec4(1), 0.12f), 0.5f + 0.5f * p.y);
            });
        PaintMark(c, color, {0, 0}, 0.36f, MarkColor(base, 0.9f));
    } else {
        // Recessed: the face is shaded darker toward its top edge.
        const glm::vec4 face = EmptyFace(base);
        c.FillShaded(
            [](glm::vec2 p) {
                return art::RoundedBox(p, {0, 0}, {0.72f, 0.72f}, 0.22f);
            },
            [&](glm::vec2 p) {
                return Mix(face, Mix(face, glm::vec4(0, 0, 0, 1), 0.15f), 0.5f + 0.5f * p.y);
            });
        PaintMark(c, color, {0, 0}, 0.36f, WithAlpha(rim, 0.95f));
    }
    return c.ToImage();
}

engine::Image Segment(int color, bool lifted) {
    glm::vec4 base = ArtColor(color);
    Canvas c(kSize, kSize);
    // Lifted: the body rises and its shadow falls further and softer.
    glm::vec2 body = lifted ? glm::vec2(0, 0.05f) : glm::vec2(0, 0);
    glm::vec2 shadow = lifted ? glm::vec2(0.05f, -0.12f) : glm::vec2(0.0f, -0.05f);
    float blur = lifted ? 0.12f : 0.05f;
    c.FillSoft(
        [&](glm::vec2 p) {
            return art::RoundedBox(p, shadow, {0.74f, 0.74f}, 0.3f);
        },
        {0, 0, 0, lifted ? 0.55f : 0.45f}, blur);
    c.Fill([&](glm::vec2 p) { return BodyShape(p, body); }, SegmentOutline(base));
    c.FillShaded(
        [&](glm::vec2 p) {
            return art::RoundedBox(p, body + glm::vec2(0, 0.02f), {0.7f, 0.7f}, 0.24f);
        },
        [&](glm::vec2 p) {
            float t = std::clamp(0.5f + 0.5f * (p.y - body.y), 0.0f, 1.0f);
            return Mix(base, Mix(base, glm::vec4(1), 0.35f), t * t);
        });
    // A soft highlight near the top edge gives the piece its roundness.
    c.FillSoft(
        [&](glm::vec2 p) {
            return art::Capsule(p, body + glm::vec2(-0.4f, 0.55f), body + glm::vec2(0.4f, 0.55f),
                                0.06f);
        },
        {1, 1, 1, 0.3f}, 0.06f);
    PaintMark(c, color, body, kSegmentMarkSize, MarkColor(base, 0.85f));
    return c.ToImage();
}

engine::Image Tile() {
    Canvas c(kSize, kSize);
    glm::vec4 tile = TileColour();
    c.FillShaded(
        [](glm::vec2 p) {
            return art::RoundedBox(p, {0, 0}, {0.97f, 0.97f}, 0.2f);
        },
        [&](glm::vec2 p) { return Mix(tile, Mix(tile, glm::vec4(1), 0.04f), 0.5f + 0.5f * p.y); });
    return c.ToImage();
}

engine::Image Wall() {
    Canvas c(128, 32);
    // Canvas y runs -0.25 .. 0.25 here; the bar is 0.16 of 0.5 high.
    glm::vec4 light = Hex(0xD6DCE8), dark = Hex(0x8D97AB);
    c.Fill([](glm::vec2 p) { return art::Capsule(p, {-0.87f, 0}, {0.87f, 0}, 0.12f); }, dark);
    c.FillShaded(
        [](glm::vec2 p) {
            return art::Capsule(p, {-0.87f, 0.01f}, {0.87f, 0.01f}, 0.09f);
        },
        [&](glm::vec2 p) { return Mix(dark, light, std::clamp(0.5f + p.y * 6, 0.0f, 1.0f)); });
    return c.ToImage();
}

// The eyes sit along the head's top edge, clear of its colour's mark in the middle.
engine::Image Head() {
    Canvas c(kSize, kSize);
    for (float side : {-1.0f, 1.0f}) {
        glm::vec2 eye{side * 0.36f, 0.5f};
        c.FillSoft([&](glm::vec2 p) { return art::Circle(p, eye + glm::vec2(0, -0.02f), 0.16f); },
                   {0, 0, 0, 0.35f}, 0.03f);
        c.Fill([&](glm::vec2 p) { return art::Circle(p, eye, 0.15f); }, {1, 1, 1, 1});
        c.Fill([&](glm::vec2 p) { return art::Circle(p, eye + glm::vec2(0.015f, 0.02f), 0.08f); },
               Hex(0x1A1D26));
        c.Fill([&](glm::vec2 p) { return art::Circle(p, eye + glm::vec2(0.045f, 0.06f), 0.027f); },
               {1, 1, 1, 0.9f});
    }
    return c.ToImage();
}

// A ring around the tail's mark, near the segment's rim: the mark stays whole inside it, and
// its dark edge keeps the white line readable on the light colours too.
engine::Image TailMark() {
    Canvas c(kSize, kSize);
    c.FillSoft(
        [](glm::vec2 p) {
            return std::abs(art::Circle(p, {0, 0}, 0.6f)) - 0.065f;
        },
        {0, 0, 0, 0.45f}, 0.03f);
    c.Fill(
        [](glm::vec2 p) {
            return std::abs(art::Circle(p, {0, 0}, 0.6f)) - 0.04f;
        },
        {1, 1, 1, 0.95f});
    return c.ToImage();
}

float HandShape(glm::vec2 p) {
    // Index finger up, its tip at kHandTip × 2 in canvas units; three folded fingers and a
    // thumb make the fist below it.
    glm::vec2 tip = kHandTip * 2.0f;
    float d = art::Capsule(p, tip + glm::vec2(0, -0.1f), tip + glm::vec2(0, -0.75f), 0.12f);
    d = std::min(d, art::RoundedBox(p, {0.06f, -0.38f}, {0.34f, 0.36f}, 0.16f));
    for (int i = 0; i < 3; ++i) {
        float x = -0.06f + 0.19f * i;
        d = std::min(d, art::Capsule(p, {x, -0.12f}, {x + 0.1f, -0.14f}, 0.105f));
    }
    d = std::min(d, art::Capsule(p, {-0.3f, -0.34f}, {-0.44f, -0.06f}, 0.1f));
    return d;
}

engine::Image Hand() {
    Canvas c(kSize, kSize);
    c.FillSoft([](glm::vec2 p) { return HandShape(p - glm::vec2(0.05f, -0.06f)); }, {0, 0, 0, 0.4f},
               0.06f);
    c.Fill([](glm::vec2 p) { return HandShape(p) - 0.035f; }, Hex(0x2B2F3A));
    c.FillShaded(HandShape, [](glm::vec2 p) {
        return Mix(Hex(0xF2E6DA), Hex(0xFFFFFF), std::clamp(0.5f + p.y * 0.5f, 0.0f, 1.0f));
    });
    return c.ToImage();
}

engine::Image Ring() {
    Canvas c(kSize, kSize);
    c.FillSoft(
        [](glm::vec2 p) {
            return std::abs(art::Circle(p, {0, 0}, 0.78f)) - 0.06f;
        },
        {1, 1, 1, 0.35f}, 0.08f);
    c.Fill(
        [](glm::vec2 p) {
            return std::abs(art::Circle(p, {0, 0}, 0.78f)) - 0.05f;
        },
        {1, 1, 1, 1});
    return c.ToImage();
}

engine::Image RoundRect() {
    Canvas c(kSize, kSize);
    c.Fill(
        [](glm::vec2 p) {
            return art::RoundedBox(p, {0, 0}, {0.98f, 0.98f}, 0.3f);
        },
        {1, 1, 1, 1});
    return c.ToImage();
}

engine::Image Disc() {
    Canvas c(kSize, kSize);
    c.Fill([](glm::vec2 p) { return art::Circle(p, {0, 0}, 0.98f); }, {1, 1, 1, 1});
    return c.ToImage();
}

engine::Image Shadow() {
    Canvas c(kSize, kSize);
    c.FillSoft([](glm::vec2 p) { return art::Circle(p, {0, 0}, 0.5f); }, {0, 0, 0, 1}, 0.25f);
    return c.ToImage();
}

}  // namespace

glm::vec4 ArtColor(int color) {
    return color >= 1 && color <= kArtColorCount ? Hex(kPalette[color - 1]) : Hex(0x808080);
}

const char* ArtShapeName(int color) {
    return color >= 1 && color <= kArtColorCount ? kShapes[color - 1] : "circle";
}

MarkShape::MarkShape(int color, float size) : color_(color), size_(size) {
    // The corners of the polygon marks, worked out once rather than at every pixel.
    switch (color) {
        case 3:
            corners_ = art::StarCorners({0, 0}, 3, 1.1f * size, 0);
            break;
        case 4:
            corners_ = art::StarCorners({0, 0}, 4, 1.05f * size, 0);
            break;
        case 6:
            corners_ = art::StarCorners({0, 0}, 5, 1.05f * size, 0.45f * size);
            break;
        default:
            break;
    }
}

float MarkShape::operator()(glm::vec2 p) const {
    const float s = size_;
    switch (color_) {
        case 2:
            return art::RoundedBox(p, {0, 0}, glm::vec2(0.78f * s), 0.12f * s);
        case 3:
            return art::Polygon(p + glm::vec2(0, 0.15f * s), corners_);
        case 4:
        case 6:
            return art::Polygon(p, corners_);
        case 5:
            return std::min(art::RoundedBox(p, {0, 0}, {0.95f * s, 0.3f * s}, 0.1f * s),
                            art::RoundedBox(p, {0, 0}, {0.3f * s, 0.95f * s}, 0.1f * s));
        case 7:
            return std::min(art::RoundedBox(p, {-0.45f * s, 0}, {0.22f * s, 0.85f * s}, 0.1f * s),
                            art::RoundedBox(p, {0.45f * s, 0}, {0.22f * s, 0.85f * s}, 0.1f * s));
        case 8: {
            glm::vec2 q{(p.x + p.y) * 0.7071f, (p.y - p.x) * 0.7071f};
            return std::min(art::RoundedBox(q, {0, 0}, {0.95f * s, 0.26f * s}, 0.1f * s),
                            art::RoundedBox(q, {0, 0}, {0.26f * s, 0.95f * s}, 0.1f * s));
        }
        case 9:
            return std::abs(art::Circle(p, {0, 0}, 0.7f * s)) - 0.22f * s;
        default:
            return art::Circle(p, {0, 0}, 0.85f * s);
    }
}

float ShapeMarkDistance(int color, glm::vec2 p, float s) {
    return MarkShape(color, s)(p);
}

std::string CellTexture(int color) {
    return "art/cell_" + std::to_string(color);
}
std::string PaintedCellTexture(int color) {
    return CellTexture(color) + "_painted";
}
std::string SegmentTexture(int color, bool lifted) {
    return "art/segment_" + std::to_string(color) + (lifted ? "_lifted" : "");
}

void RegisterArt() {
    // Each picture is drawn the first time something finds it: a level uses a few colours,
    // and none of it shows before the boot scene's first frame.
    auto add = [](const std::string& name, engine::TextureRegistry::Make draw) {
        if (!engine::TextureRegistry::Has(name))
            engine::TextureRegistry::SetLazy(name, std::move(draw));
    };
    for (int color = 1; color <= kArtColorCount; ++color) {
        add(CellTexture(color), [=] { return Cell(color, false); });
        add(PaintedCellTexture(color), [=] { return Cell(color, true); });
        add(SegmentTexture(color, false), [=] { return Segment(color, false); });
        add(SegmentTexture(color, true), [=] { return Segment(color, true); });
    }
    add(kTileTexture, Tile);
    add(kWallTexture, Wall);
    add(kHeadTexture, Head);
    add(kTailTexture, TailMark);
    add(kHandTexture, Hand);
    add(kRingTexture, Ring);
    add(kRoundRectTexture, RoundRect);
    add(kCircleTexture, Disc);
    add(kShadowTexture, Shadow);
}

}  // namespace inkworm
