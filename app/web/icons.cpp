// icons.cpp: inkworm-icons draws the page's home-screen icons from the game's own art: a short
// snake on painted cells over the board colour. Run by node at build time; writes PNG files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/texture_registry.hpp"
#include "game/art/art.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8 0
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// A square picture that DrawIcon fills and draws on layer by layer. Colours stay as floats until
// WritePng, so rounding to bytes happens once and not at each layer.
struct Canvas {
    int size;
    // Rows from the top, four floats a pixel: pixel (px, py) starts at (py * size + px) * 4. Fill
    // and Draw both store colour already multiplied by alpha, and WritePng divides it out again.
    std::vector<float> rgba;  // straight colour, premultiplied while drawing
    explicit Canvas(int s) : size(s), rgba(static_cast<size_t>(s) * s * 4, 0.0f) {}

    // Replaces what was there, alpha included; it does not blend.
    void Fill(glm::vec4 c) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = c.r * c.a;
            rgba[i + 1] = c.g * c.a;
            rgba[i + 2] = c.b * c.a;
            rgba[i + 3] = c.a;
        }
    }

    // Draws `image` into the square at (x, y) of side `side` pixels, bilinear, alpha over.
    void Draw(const engine::Image& image, float x, float y, float side) {
        // The square is clipped to the canvas, so it may hang over an edge. The far sides are
        // rounded up to include a pixel that is only partly covered.
        const int x0 = std::max(0, static_cast<int>(x)), y0 = std::max(0, static_cast<int>(y));
        const int x1 = std::min(size, static_cast<int>(std::ceil(x + side)));
        const int y1 = std::min(size, static_cast<int>(std::ceil(y + side)));
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                // Maps the pixel's centre to image coordinates in which whole numbers are texel
                // centres, hence both halves. With x = 10, side = 20 and a 40 wide image, px = 10
                // gives 0.5 / 20 * 40 - 0.5 = 0.5, midway between texels 0 and 1.
                const float u = (px + 0.5f - x) / side * image.width - 0.5f;
                const float v = (py + 0.5f - y) / side * image.height - 0.5f;
                float s[4];
                Sample(image, u, v, s);
                float* d = &rgba[(static_cast<size_t>(py) * size + px) * 4];
                // Works for colour and alpha alike because both sides are premultiplied. A sample
                // of 0.1 with alpha 0.25 over 0.8 gives 0.1 + 0.8 * 0.75 = 0.7.
                for (int k = 0; k < 4; ++k) d[k] = s[k] + d[k] * (1 - s[3]);
            }
        }
    }

    static void Sample(const engine::Image& im, float u, float v, float out[4]) {
        // floor and not a plain cast: u = -0.5 must give -1 with fraction 0.5, whereas a cast
        // gives 0 and a negative weight.
        const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
        const float fu = u - iu, fv = v - iv;
        for (int k = 0; k < 4; ++k) out[k] = 0;
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                // Neighbours outside the image repeat its edge texel, so the borders do not fade
                // out.
                const int cx = std::clamp(iu + dx, 0, im.width - 1);
                const int cy = std::clamp(iv + dy, 0, im.height - 1);
                // The four weights add up to 1. With fu = 0.25 and fv = 0.5 they are 0.375, 0.125,
                // 0.375 and 0.125.
                const float w = (dx ? fu : 1 - fu) * (dy ? fv : 1 - fv);
                const std::uint8_t* p = &im.rgba[(static_cast<size_t>(cy) * im.width + cx) * 4];
                const float a = p[3] / 255.0f;
                // Colour is weighted by its own alpha before averaging, so the hidden colour of a
                // transparent texel cannot tint the edge of a shape.
                out[0] += w * p[0] / 255.0f * a;
                out[1] += w * p[1] / 255.0f * a;
                out[2] += w * p[2] / 255.0f * a;
                out[3] += w * a;
            }
        }
    }

    bool WritePng(const std::string& path) const {
        std::vector<std::uint8_t> bytes(rgba.size());
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const float a = rgba[i + 3];
            for (int k = 0; k < 3; ++k) {
                // Undoes the premultiplying, as PNG stores straight colour: 0.3 at alpha 0.5
                // becomes 0.6, byte 153. A fully transparent pixel is written as black, which
                // avoids dividing by zero.
                const float c = a > 0 ? rgba[i + k] / a : 0;
                bytes[i + k] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
            }
            bytes[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
        return stbi_write_png(path.c_str(), size, size, 4, bytes.data(), size * 4) != 0;
    }
};

// Needs RegisterArt to have run. A missing name is reported and answered with one transparent
// texel, which Draw can blend without changing the canvas.
const engine::Image& Texture(const std::string& name) {
    static const engine::Image kEmpty{1, 1, {0, 0, 0, 0}, 0};
    const engine::Image* image = engine::TextureRegistry::Find(name);
    if (!image) std::fprintf(stderr, "inkworm-icons: the art has no \"%s\"\n", name.c_str());
    return image ? *image : kEmpty;
}

// A 3 × 3 board: painted cells where the snake has been, the snake coiled from the top-left
// corner down and round, its head in the middle.
void DrawIcon(Canvas& c) {
    c.Fill(inkworm::kBackgroundColor);
    // Three cells take 78% of the side, leaving an 11% margin all round: on a 100 pixel icon the
    // cells are 26 wide and start at 11.
    const float cell = c.size * 0.26f;
    const float origin = (c.size - 3 * cell) / 2;
    auto at = [&](int x, int y) { return glm::vec2(origin + x * cell, origin + y * cell); };
    // Each entry is column, row and the number passed to PaintedCellTexture. The order follows the
    // path: along the top, down the right, back along the bottom, up the left and into the middle.
    const int painted[][3] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {2, 1, 2}, {2, 2, 3},
                              {1, 2, 3}, {0, 2, 4}, {0, 1, 4}, {1, 1, 5}};
    for (const auto& p : painted) {
        const glm::vec2 pos = at(p[0], p[1]);
        c.Draw(Texture(inkworm::kTileTexture), pos.x, pos.y, cell);
        c.Draw(Texture(inkworm::PaintedCellTexture(p[2])), pos.x, pos.y, cell);
    }
    // Four squares from the end of the painted path, tail first, with the same numbers as their
    // cells.
    const int snake[][3] = {{0, 1, 4}, {0, 2, 4}, {1, 2, 3}, {1, 1, 5}};
    for (const auto& s : snake) {
        const glm::vec2 pos = at(s[0], s[1]);
        c.Draw(Texture(inkworm::SegmentTexture(s[2], false)), pos.x, pos.y, cell);
    }
    // Tail and head go on after the segments, so they lie on top of the ones already drawn in
    // their squares.
    c.Draw(Texture(inkworm::kTailTexture), at(0, 1).x, at(0, 1).y, cell);
    c.Draw(Texture(inkworm::kHeadTexture), at(1, 1).x, at(1, 1).y, cell);
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments after the program name must form whole pairs, at least one.
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: inkworm-icons SIZE FILE.png [SIZE FILE.png ...]\n");
        return 2;
    }
    inkworm::RegisterArt();
    for (int i = 1; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        // The lower bound also catches text that is not a number, for which atoi returns 0.
        if (size < 16 || size > 4096) {
            std::fprintf(stderr, "inkworm-icons: bad size %s\n", argv[i]);
            return 2;
        }
        // Each size is drawn afresh from the art and not scaled from another icon. Files written
        // for earlier pairs remain if a later pair fails.
        Canvas canvas(size);
        DrawIcon(canvas);
        if (!canvas.WritePng(argv[i + 1])) {
            std::fprintf(stderr, "inkworm-icons: could not write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
