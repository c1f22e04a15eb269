// contrast.hpp: how far apart two colours look, the way the web's accessibility guidelines
// measure it (relative luminance of linearised sRGB, ratio 1..21). The art picks its mark inks
// by it, and the palette's tests hold every look to 3:1, the floor for graphics.
#pragma once

#include <glm/glm.hpp>

namespace inkworm {

inline constexpr float kGraphicsContrast = 3.0f;

// Relative luminance of a straight sRGB colour (components 0..1), 0 black .. 1 white.
float RelativeLuminance(glm::vec3 srgb);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
float ContrastRatio(glm::vec3 a, glm::vec3 b);

}  // namespace inkworm
