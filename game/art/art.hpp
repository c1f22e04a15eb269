// art.hpp: the game's pictures, drawn by code once (on first use) and registered in
// engine::TextureRegistry under the names below. Colours 1..9 are the cells' colour numbers;
// 1..6 are the ones levels use, and they stay apart for the common colour blindnesses
// (Okabe–Ito hues) and carry a shape mark each besides.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace inkworm {

inline constexpr int kArtColorCount = 9;

// The colour of colour number `color` (1..9; others give grey), straight RGBA.
glm::vec4 ArtColor(int color);
// The shape marking colour number `color`: "circle", "square", "triangle", "diamond",
// "plus", "star", "bars", "cross", "ring".
const char* ArtShapeName(int color);

// Textures, 128 × 128 unless said otherwise. Sprites of one square are meant to be drawn
// 1 × 1 world units; the pictures keep a margin inside for shadows and gaps.
std::string CellTexture(int color);                  // "art/cell_<n>": a board cell to fill
std::string PaintedCellTexture(int color);           // "art/cell_<n>_painted": once painted
std::string SegmentTexture(int color, bool lifted);  // "art/segment_<n>" / "_lifted"
inline const std::string kTileTexture = "art/tile";  // the board square under everything
// "art/wall", 128 × 32: a rounded bar. Drawn at kWallSize it covers one cell edge, its
// round ends overlapping the neighbours' so corners close.
inline const std::string kWallTexture = "art/wall";
inline constexpr glm::vec2 kWallSize{1.12f, 0.28f};
inline const std::string kHeadTexture = "art/head";  // eyes along the head segment's top
inline const std::string kTailTexture = "art/tail";  // a ring around the last segment's mark
// "art/hand": a pointing hand. Its fingertip sits kHandTip from the sprite's centre, in
// sprite sizes (offset the hand sprite by -kHandTip × size to press at a point).
inline const std::string kHandTexture = "art/hand";
inline constexpr glm::vec2 kHandTip{-0.14f, 0.42f};
inline const std::string kRingTexture = "art/ring";  // the press ring under the finger
// White shapes to tint: dialogs, buttons, fades, soft blobs.
inline const std::string kRoundRectTexture = "art/round_rect";
inline const std::string kCircleTexture = "art/circle";
inline const std::string kShadowTexture = "art/shadow";

// Scene colours that go with the art.
inline constexpr glm::vec4 kBackgroundColor{0.086f, 0.098f, 0.137f, 1};
inline constexpr glm::vec4 kSnakeLineColor{0.91f, 0.93f, 0.96f, 1};  // the body's polyline
inline constexpr float kSnakeLineWidth = 0.34f;

// Registers every texture above, each drawn the first time the registry is asked for it.
// Cheap to call again: it registers only what is missing from the registry.
void RegisterArt();

// The size (`size` of ShapeMarkDistance) of the mark painted on a snake segment.
inline constexpr float kSegmentMarkSize = 0.38f;

// Signed distance (negative inside) from canvas point `p` (-1..1 both ways, y up) to colour
// number `color`'s shape mark, the mark filling a circle of radius `size` at the centre.
float ShapeMarkDistance(int color, glm::vec2 p, float size);

// The same distance as a shape to paint with: the mark's corners are worked out once, not at
// every pixel. ShapeMarkDistance(color, p, size) is MarkShape(color, size)(p).
class MarkShape {
  public:
    MarkShape(int color, float size);
    float operator()(glm::vec2 p) const;

  private:
    int color_;
    float size_;
    std::vector<glm::vec2> corners_;
};

}  // namespace inkworm
