// art_canvas_test.cpp: the canvas's fills, which skip the blocks far outside a shape and ask
// no distance deep inside it, against the plain form that asks every pixel, and its bytes
// against std::lround: the same picture, byte for byte.
#include "game/art/art_canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace inkworm::art {
namespace {

// The plain painter: every pixel of the canvas asks the shape, coverage and "over" as the
// canvas computes them, and the bytes from std::lround.
class PlainCanvas {
  public:
    PlainCanvas(int width, int height)
        : width_(width),
          height_(height),
          at_(width, height),
          pixels_(static_cast<size_t>(width) * height, glm::vec4(0)) {}

    void Fill(const std::function<float(glm::vec2)>& shape, glm::vec4 color) {
        const float u = at_.Unit();
        Each([&](int i, glm::vec2 p) {
            Blend(i, color, std::clamp(0.5f - shape(p) / u, 0.0f, 1.0f));
        });
    }
    void FillSoft(const std::function<float(glm::vec2)>& shape, glm::vec4 color, float blur) {
        Each([&](int i, glm::vec2 p) {
            const float t = std::clamp(0.5f - shape(p) / (2 * blur), 0.0f, 1.0f);
            Blend(i, color, t * t * (3 - 2 * t));
        });
    }
    void FillShaded(const std::function<float(glm::vec2)>& shape,
                    const std::function<glm::vec4(glm::vec2)>& color) {
        const float u = at_.Unit();
        Each([&](int i, glm::vec2 p) {
            const float c = std::clamp(0.5f - shape(p) / u, 0.0f, 1.0f);
            if (c > 0) Blend(i, color(p), c);
        });
    }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        for (const glm::vec4& p : pixels_) {
            const glm::vec3 straight = p.a > 0 ? glm::vec3(p) / p.a : glm::vec3(0);
            for (int k = 0; k < 3; ++k)
                out.push_back(static_cast<std::uint8_t>(
                    std::lround(std::clamp(straight[k], 0.0f, 1.0f) * 255)));
            out.push_back(
                static_cast<std::uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255)));
        }
        return out;
    }

  private:
    template <class Visit>
    void Each(Visit visit) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) visit(y * width_ + x, at_.At(x, y));
    }
    void Blend(int i, glm::vec4 color, float coverage) {
        if (coverage <= 0) return;
        const float a = color.a * std::min(coverage, 1.0f);
        pixels_[i] = glm::vec4(glm::vec3(color) * a, a) + pixels_[i] * (1 - a);
    }

    int width_, height_;
    Canvas at_;  // only for pixel positions
    std::vector<glm::vec4> pixels_;
};

float Ring(glm::vec2 p) {
    return std::abs(Circle(p, {0.1f, -0.05f}, 0.5f)) - 0.2f;
}
glm::vec4 Gradient(glm::vec2 p) {
    return {0.5f, 0.25f + 0.2f * p.x, 0.75f, 0.6f + 0.3f * p.y};
}

TEST(ArtCanvas, FillsPaintWhatThePlainFormPaints) {
    const std::vector<glm::vec2> star = StarCorners({0.2f, 0}, 5, 0.7f, 0.3f);
    struct Size {
        int width, height;
    };
    // Square and wide pictures, and sizes that end in part of a block.
    for (const Size size : {Size{128, 128}, Size{128, 32}, Size{100, 75}, Size{13, 9}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Canvas fast(size.width, size.height);
        PlainCanvas plain(size.width, size.height);
        // Layers over one another: a box that fills most of the picture (deep inside: the
        // skipped distances), a soft shadow, a gradient ring, a star, a small opaque dot
        // (its edge in one block) and a half-transparent box wider than the picture.
        auto box = [](glm::vec2 p) { return RoundedBox(p, {0, 0}, {0.8f, 0.7f}, 0.2f); };
        auto shadow = [](glm::vec2 p) { return Circle(p, {-0.3f, 0.1f}, 0.45f); };
        auto polygon = [&star](glm::vec2 p) { return Polygon(p, star); };
        auto dot = [](glm::vec2 p) { return Circle(p, {0.6f, 0.2f}, 0.04f); };
        auto band = [](glm::vec2 p) { return RoundedBox(p, {0, -0.1f}, {1.2f, 0.1f}, 0.05f); };
        // 0.5 * 255 = 127.5 exactly: a half the bytes must round up.
        fast.Fill(box, {0.5f, 0.25f, 0.75f, 1});
        plain.Fill(box, {0.5f, 0.25f, 0.75f, 1});
        fast.FillSoft(shadow, {0, 0, 0, 0.5f}, 0.12f);
        plain.FillSoft(shadow, {0, 0, 0, 0.5f}, 0.12f);
        fast.FillShaded(Ring, Gradient);
        plain.FillShaded(Ring, Gradient);
        fast.Fill(polygon, {1, 0.9f, 0.1f, 0.85f});
        plain.Fill(polygon, {1, 0.9f, 0.1f, 0.85f});
        fast.Fill(dot, {1, 1, 1, 1});
        plain.Fill(dot, {1, 1, 1, 1});
        fast.FillSoft(band, {0.2f, 0.8f, 0.4f, 0.4f}, 0.1f);
        plain.FillSoft(band, {0.2f, 0.8f, 0.4f, 0.4f}, 0.1f);

        const engine::Image image = fast.ToImage();
        const std::vector<std::uint8_t> expected = plain.Bytes();
        ASSERT_EQ(image.rgba.size(), expected.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differ += image.rgba[i] != expected[i];
        EXPECT_EQ(differ, 0u) << "of " << expected.size() << " bytes";
        // The picture has all kinds of pixels: clear, opaque, and neither.
        int clear = 0, opaque = 0;
        for (std::size_t i = 3; i < expected.size(); i += 4) {
            clear += expected[i] == 0;
            opaque += expected[i] == 255;
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(opaque, 0);
        EXPECT_LT(clear + opaque, size.width * size.height);
    }
}

}  // namespace
}  // namespace inkworm::art
