// art_canvas.hpp: a small software painter for the game's procedural art: shapes given as
// signed distance functions, filled with anti-aliased or soft (shadow) edges.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/texture_registry.hpp"

namespace inkworm::art {

// A shape is any callable float(glm::vec2): the signed distance in canvas units (negative
// inside). Canvas units: x from -1 at the left edge to +1 at the right, y up, with the same
// scale on both axes. The fills take the shape (and a shading) as a template parameter, so a
// pixel's distance is a direct call the compiler can inline: a 128 × 128 picture asks for it
// some ten thousand times per fill, and the pictures are drawn before the first frame shows.
class Canvas {
  public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Canvas units per pixel.
    float Unit() const { return 2.0f / width_; }

    // Paints `shape` in `color` (straight alpha) with a one-pixel anti-aliased edge.
    template <class Shape>
    void Fill(const Shape& shape, glm::vec4 color) {
        const float u = Unit();
        ForEachNear(shape, u, [&](int index, glm::vec2 p, bool inside) {
            Blend(index, color, inside ? 1.0f : std::clamp(0.5f - shape(p) / u, 0.0f, 1.0f));
        });
    }
    // Paints with an edge softened over `blur` canvas units: shadows and glows.
    template <class Shape>
    void FillSoft(const Shape& shape, glm::vec4 color, float blur) {
        ForEachNear(shape, blur + Unit(), [&](int index, glm::vec2 p, bool inside) {
            const float t = inside ? 1.0f : std::clamp(0.5f - shape(p) / (2 * blur), 0.0f, 1.0f);
            Blend(index, color, t * t * (3 - 2 * t));
        });
    }
    // Paints with a colour that varies over the canvas (gradients): `color` is a callable
    // glm::vec4(glm::vec2).
    template <class Shape, class Shading>
    void FillShaded(const Shape& shape, const Shading& color) {
        const float u = Unit();
        ForEachNear(shape, u, [&](int index, glm::vec2 p, bool inside) {
            const float c = inside ? 1.0f : std::clamp(0.5f - shape(p) / u, 0.0f, 1.0f);
            if (c > 0) Blend(index, color(p), c);
        });
    }

    // The canvas position of a pixel's centre.
    glm::vec2 At(int x, int y) const {
        const float u = Unit();
        return {-1 + (x + 0.5f) * u, (height_ * 0.5f - (y + 0.5f)) * u};
    }
    engine::Image ToImage() const;

  private:
    void Blend(int index, glm::vec4 color, float coverage) {
        if (coverage <= 0) return;
        const float a = color.a * std::min(coverage, 1.0f);
        const glm::vec4 src{glm::vec3(color) * a, a};
        pixels_[index] = src + pixels_[index] * (1 - a);
    }

    // Visits the pixels within `reach` canvas units of the shape, block by block, each with
    // its index, its centre's position and whether it lies deeper than `reach` inside. A
    // shape's distance changes no faster than the point moves (as exact distances, and the
    // min and max of them, do), so a block whose centre is farther outside than its own radius
    // plus the reach holds no such pixel and is skipped whole, and one whose centre is as far
    // inside has every pixel deeper than the reach, where the fills cover fully without asking
    // the shape.
    template <class Shape, class Visit>
    void ForEachNear(const Shape& shape, float reach, Visit&& visit) const {
        constexpr int kBlock = 8;
        const float u = Unit(), blockRadius = kBlock * u * 0.7072f;
        for (int by = 0; by < height_; by += kBlock)
            for (int bx = 0; bx < width_; bx += kBlock) {
                const int ex = std::min(bx + kBlock, width_), ey = std::min(by + kBlock, height_);
                const glm::vec2 centre = (At(bx, by) + At(ex - 1, ey - 1)) * 0.5f;
                const float d = shape(centre);
                if (d > blockRadius + reach) continue;
                const bool inside = d < -(blockRadius + reach);
                // Pixel centres as At gives them, the unit worked out once. (No object with a
                // destructor lives here: in the browser build every call in its scope would
                // go through the exception trampolines.)
                for (int y = by; y < ey; ++y) {
                    const float rowY = (height_ * 0.5f - (y + 0.5f)) * u;
                    for (int x = bx; x < ex; ++x)
                        visit(y * width_ + x, glm::vec2(-1 + (x + 0.5f) * u, rowY), inside);
                }
            }
    }

    int width_, height_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

// Distance functions; the small ones inline, as the fills call them for every pixel.
inline float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}
inline float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
inline float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}
float Polygon(glm::vec2 p, std::span<const glm::vec2> corners);
inline float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    return Polygon(p, std::span<const glm::vec2>(corners));
}
// A regular star or polygon: `points` tips at `outer`, valleys at `inner` (inner = 0: polygon).
std::vector<glm::vec2> StarCorners(glm::vec2 centre, int points, float outer, float inner,
                                   float turn = 0);

}  // namespace inkworm::art
