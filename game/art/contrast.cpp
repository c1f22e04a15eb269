// contrast.cpp: relative luminance and contrast ratio.
#include "game/art/contrast.hpp"

#include <algorithm>
#include <cmath>

namespace inkworm {

namespace {
float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float RelativeLuminance(glm::vec3 c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(glm::vec3 a, glm::vec3 b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Sorting makes argument order irrelevant; 0.05 keeps black from dividing by zero: grey 0.5 on
    // black gives 0.264 / 0.05, about 5.3.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace inkworm
