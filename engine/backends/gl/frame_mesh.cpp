// frame_mesh.cpp: sprite quads, thick polylines with round joins and caps, and text runs.
// Serves: FrameMesh
// Limits: polylines get round joins and caps of fixed detail per pixel
// Depends on: FontAtlas for text runs
#include "engine/backends/gl/frame_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backends/gl/font_atlas.hpp"

namespace engine {

namespace {

// Clamping comes first, so a channel above 1 cannot end up larger than its alpha. For example (1,
// 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
glm::vec4 Premultiply(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0), glm::vec4(1));
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

}  // namespace

// With an ortho size of 5 and a 1600 × 800 screen, halfW is 10 and the scale (0.1, 0.2). A camera
// at x = 10 gives offset -1, so world x = 15 lands at 0.5. Zero sizes fall back to 1 to avoid
// dividing by zero.
ClipMapping ClipMapping::World(const DrawList& list, glm::ivec2 framebuffer) {
    float aspect = list.screenSize.y > 0 ? float(list.screenSize.x) / list.screenSize.y : 1;
    float halfH = list.cameraOrthoSize > 0 ? list.cameraOrthoSize : 1;
    float halfW = halfH * aspect;
    ClipMapping m;
    m.scale = {1 / halfW, 1 / halfH};
    m.offset = -list.cameraPosition * m.scale;
    m.pixelsPerUnit = framebuffer.y / (2 * halfH);
    return m;
}

// On an 800-pixel-wide screen, x = 400 maps to 0, the centre. A framebuffer 1200 high for a screen
// 600 high gives 2 pixels per unit.
ClipMapping ClipMapping::Overlay(const DrawList& list, glm::ivec2 framebuffer) {
    glm::vec2 screen = glm::max(glm::vec2(list.screenSize), glm::vec2(1));
    ClipMapping m;
    m.scale = 2.0f / screen;
    m.offset = {-1, -1};
    m.pixelsPerUnit = framebuffer.y / screen.y;
    return m;
}

// Items with equal sortingOrder must keep their list order, or overlapping ones could swap places
// on screen.
void FrameMesh::SortOrder() {
    std::stable_sort(order_.begin(), order_.end(), [](const DrawItem* a, const DrawItem* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

// Must run before Triangle, which counts into the last batch. Comparing with the last batch alone
// keeps the draw order: textures a, b, a make three batches.
void FrameMesh::Use(const std::string& texture) {
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back({texture, static_cast<int>(vertices_.size()), 0});
    }
}

void FrameMesh::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

// A fully transparent sprite returns before Use, so it does not split a batch.
void FrameMesh::AddSprite(const DrawItem& item, const ClipMapping& map) {
    glm::vec4 color = Premultiply(item.color);
    if (color.a <= 0) return;
    Use(item.texture);
    float c = std::cos(item.rotation), s = std::sin(item.rotation);
    glm::vec2 half = item.size * 0.5f;
    auto corner = [&](float x, float y, float u, float v) {
        glm::vec2 local{x * half.x, y * half.y};
        // Rotation happens in world units, before the mapping; clip space scales x and y
        // differently and would skew the quad.
        glm::vec2 world =
            item.position + glm::vec2{c * local.x - s * local.y, s * local.x + c * local.y};
        return Vertex{map(world), {u, v}, color};
    };
    // Image rows run top first and are uploaded as given, so v = 0 is the top edge.
    Vertex bl = corner(-1, -1, 0, 1), br = corner(1, -1, 1, 1);
    Vertex tr = corner(1, 1, 1, 0), tl = corner(-1, 1, 0, 0);
    Triangle(bl, br, tr);
    Triangle(bl, tr, tl);
}

// A triangle fan whose detail follows its size on screen: a radius of 20 pixels gives 30 sides,
// and one of 40 pixels would give 60 but is held at 48.
void FrameMesh::Disc(glm::vec2 centre, float radius, const ClipMapping& map, glm::vec4 color) {
    float pixels = radius * map.pixelsPerUnit;
    int sides = std::clamp(static_cast<int>(std::ceil(pixels * 1.5f)), 8, 48);
    Vertex mid{map(centre), {0.5f, 0.5f}, color};
    glm::vec2 prev = centre + glm::vec2{radius, 0};
    for (int i = 1; i <= sides; ++i) {
        float a = 6.2831853f * i / sides;
        glm::vec2 next = centre + radius * glm::vec2{std::cos(a), std::sin(a)};
        Triangle(mid, {map(prev), {0.5f, 0.5f}, color}, {map(next), {0.5f, 0.5f}, color});
        prev = next;
    }
}

// A single point still draws, as one disc.
void FrameMesh::AddPolyline(const DrawItem& item, const ClipMapping& map) {
    glm::vec4 color = Premultiply(item.color);
    if (item.points.empty() || item.width <= 0 || color.a <= 0) return;
    Use(kWhiteTexture);
    float r = item.width * 0.5f;
    // Each segment is a quad; a disc at every point makes the round joins and caps. Joins
    // overlap, so a translucent line shows darker knots (the snake's line is opaque).
    for (size_t i = 0; i + 1 < item.points.size(); ++i) {
        glm::vec2 a = item.points[i], b = item.points[i + 1];
        glm::vec2 d = b - a;
        float len = glm::length(d);
        // A segment this short has no usable direction, and dividing by its length would blow up
        // the normal.
        if (len < 1e-6f) continue;
        // The normal has length r: for d = (3, 4) and r = 0.5 it is (-0.4, 0.3).
        glm::vec2 n = glm::vec2{-d.y, d.x} * (r / len);
        Vertex v0{map(a - n), {0.5f, 0.5f}, color}, v1{map(b - n), {0.5f, 0.5f}, color};
        Vertex v2{map(b + n), {0.5f, 0.5f}, color}, v3{map(a + n), {0.5f, 0.5f}, color};
        Triangle(v0, v1, v2);
        Triangle(v0, v2, v3);
    }
    for (size_t i = 0; i < item.points.size(); ++i) {
        // A point repeating the one before it would only stack a second disc on the same spot.
        if (i > 0 && glm::length(item.points[i] - item.points[i - 1]) < 1e-6f) continue;
        Disc(item.points[i], r, map, color);
    }
}

void FrameMesh::AddText(const DrawItem& item, const ClipMapping& map) {
    glm::vec4 color = Premultiply(item.color);
    if (!font_ || item.text.empty() || color.a <= 0) return;
    // Kept between calls to reuse its memory. Layout appends, so it has to be cleared first.
    static thread_local std::vector<GlyphQuad> quads;
    quads.clear();
    // Laid out around the origin so that the rotation below turns the text about item.position.
    font_->Layout(item.text, item.fontSize, item.align, {0, 0}, quads);
    if (quads.empty()) return;
    Use(kFontTexture);
    float c = std::cos(item.rotation), s = std::sin(item.rotation);
    auto place = [&](glm::vec2 p, glm::vec2 uv) {
        glm::vec2 world = item.position + glm::vec2{c * p.x - s * p.y, s * p.x + c * p.y};
        return Vertex{map(world), uv, color};
    };
    for (const GlyphQuad& q : quads) {
        // Atlas v runs down the glyph, so the quad's top takes uvMin.y.
        Vertex bl = place(q.min, {q.uvMin.x, q.uvMax.y});
        Vertex br = place({q.max.x, q.min.y}, q.uvMax);
        Vertex tr = place(q.max, {q.uvMax.x, q.uvMin.y});
        Vertex tl = place({q.min.x, q.max.y}, q.uvMin);
        Triangle(bl, br, tr);
        Triangle(bl, tr, tl);
    }
}

}  // namespace engine
