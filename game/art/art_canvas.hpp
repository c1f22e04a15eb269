// art_canvas.hpp: a small software painter for the game's procedural art: shapes given as
// signed distance functions, filled with anti-aliased or soft (shadow) edges.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/texture_registry.hpp"

namespace inkworm::art {

// Signed distance in canvas units (negative inside). Canvas units: x from -1 at the left
// edge to +1 at the right, y up, with the same scale on both axes.
using Shape = std::function<float(glm::vec2)>;

class Canvas {
  public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Canvas units per pixel.
    float Unit() const { return 2.0f / width_; }

    // Paints `shape` in `color` (straight alpha) with a one-pixel anti-aliased edge.
    void Fill(const Shape& shape, glm::vec4 color);
    // Paints with an edge softened over `blur` canvas units: shadows and glows.
    void FillSoft(const Shape& shape, glm::vec4 color, float blur);
    // Paints with a colour that varies over the canvas (gradients).
    void FillShaded(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color);

    glm::vec2 At(int x, int y) const;  // canvas position of a pixel's centre
    engine::Image ToImage() const;

  private:
    void Blend(int index, glm::vec4 color, float coverage);
    int width_, height_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

// Distance functions.
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
// A regular star or polygon: `points` tips at `outer`, valleys at `inner` (inner = 0: polygon).
std::vector<glm::vec2> StarCorners(glm::vec2 centre, int points, float outer, float inner,
                                   float turn = 0);

}  // namespace inkworm::art
