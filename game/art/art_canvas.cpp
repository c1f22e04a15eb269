// art_canvas.cpp: coverage from distance, premultiplied "over" compositing.
#include "game/art/art_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace inkworm::art {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, glm::vec4(0)) {}

glm::vec2 Canvas::At(int x, int y) const {
    float u = Unit();
    return {-1 + (x + 0.5f) * u, (height_ * 0.5f - (y + 0.5f)) * u};
}

void Canvas::Blend(int index, glm::vec4 color, float coverage) {
    if (coverage <= 0) return;
    float a = color.a * std::min(coverage, 1.0f);
    glm::vec4 src{glm::vec3(color) * a, a};
    pixels_[index] = src + pixels_[index] * (1 - a);
}

// Visits the pixels within `reach` canvas units of the shape. Distances are exact (or
// underestimates) outside shapes, so a block whose centre is farther than its own radius
// plus the reach holds no such pixel and is skipped whole.
template <typename Visit>
void ForEachNear(const Canvas& c, const Shape& shape, float reach, Visit&& visit) {
    constexpr int kBlock = 8;
    float u = c.Unit(), blockRadius = kBlock * u * 0.7072f;
    for (int by = 0; by < c.Height(); by += kBlock)
        for (int bx = 0; bx < c.Width(); bx += kBlock) {
            int ex = std::min(bx + kBlock, c.Width()), ey = std::min(by + kBlock, c.Height());
            glm::vec2 centre = (c.At(bx, by) + c.At(ex - 1, ey - 1)) * 0.5f;
            if (shape(centre) > blockRadius + reach) continue;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) visit(x, y, c.At(x, y));
        }
}

void Canvas::Fill(const Shape& shape, glm::vec4 color) {
    float u = Unit();
    ForEachNear(*this, shape, u, [&](int x, int y, glm::vec2 p) {
        Blend(y * width_ + x, color, std::clamp(0.5f - shape(p) / u, 0.0f, 1.0f));
    });
}

void Canvas::FillSoft(const Shape& shape, glm::vec4 color, float blur) {
    ForEachNear(*this, shape, blur + Unit(), [&](int x, int y, glm::vec2 p) {
        float t = std::clamp(0.5f - shape(p) / (2 * blur), 0.0f, 1.0f);
        Blend(y * width_ + x, color, t * t * (3 - 2 * t));
    });
}

void Canvas::FillShaded(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color) {
    float u = Unit();
    ForEachNear(*this, shape, u, [&](int x, int y, glm::vec2 p) {
        float c = std::clamp(0.5f - shape(p) / u, 0.0f, 1.0f);
        if (c > 0) Blend(y * width_ + x, color(p), c);
    });
}

engine::Image Canvas::ToImage() const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        glm::vec4 p = pixels_[i];
        glm::vec3 straight = p.a > 0 ? glm::vec3(p) / p.a : glm::vec3(0);
        for (int k = 0; k < 3; ++k)
            image.rgba[i * 4 + k] =
                static_cast<std::uint8_t>(std::lround(std::clamp(straight[k], 0.0f, 1.0f) * 255));
        image.rgba[i * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
    }
    return image;
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Exact distance to the edges, sign from the winding (crossing) rule.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<glm::vec2> StarCorners(glm::vec2 centre, int points, float outer, float inner,
                                   float turn) {
    std::vector<glm::vec2> corners;
    int steps = inner > 0 ? points * 2 : points;
    for (int i = 0; i < steps; ++i) {
        float a = 1.5707963f + turn + 6.2831853f * i / steps;
        float r = (inner > 0 && i % 2) ? inner : outer;
        corners.push_back(centre + r * glm::vec2{std::cos(a), std::sin(a)});
    }
    return corners;
}

}  // namespace inkworm::art
