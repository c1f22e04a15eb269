// art_canvas.cpp: coverage from distance, premultiplied "over" compositing.
#include "game/art/art_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace inkworm::art {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, glm::vec4(0)) {}

namespace {

// std::lround(std::clamp(v, 0, 1) * 255) for every v: v * 255 lies in 0..255, where adding a
// half in double is exact, so truncating rounds halves away from zero as lround does.
std::uint8_t ToByte(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255;
    return static_cast<std::uint8_t>(std::lround(scaled));
}

}  // namespace

engine::Image Canvas::ToImage() const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    // Written into a plain buffer and copied in whole: the browser build does not inline the
    // vector's byte-by-byte construction.
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[pixels_.size() * 4]);
    std::uint8_t* out = bytes.get();
    for (const glm::vec4& p : pixels_) {
        // Clear and opaque pixels, most of a picture, need no division.
        if (!(p.a > 0)) {
            out[0] = out[1] = out[2] = out[3] = 0;
            out += 4;
            continue;
        }
        const glm::vec3 straight = p.a == 1 ? glm::vec3(p) : glm::vec3(p) / p.a;
        out[0] = ToByte(straight.r);
        out[1] = ToByte(straight.g);
        out[2] = ToByte(straight.b);
        out[3] = ToByte(p.a);
        out += 4;
    }
    image.rgba.assign(bytes.get(), out);
    return image;
}

float Polygon(glm::vec2 p, std::span<const glm::vec2> v) {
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
