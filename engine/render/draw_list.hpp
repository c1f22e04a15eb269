// draw_list.hpp: what one frame draws, built from the scene by the engine and handed to the
// backend. The headless backend keeps it for tests; the GL renderer draws it unchanged.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// One quad, line strip or text run. World items are in world units seen through the
// camera; overlay items are in screen pixels, origin at the bottom-left corner.
struct DrawItem {
    enum class Kind { Sprite, Polyline, Text };
    Kind kind = Kind::Sprite;

    int sortingOrder = 0;         // lower draws first (stable within equal orders)
    glm::vec4 color{1, 1, 1, 1};  // multiplied with the texture; alpha includes group opacity

    // Sprite: a registered texture (see TextureRegistry) on a quad of `size` centred at
    // `position`, scaled and rotated (radians, counter-clockwise about the view axis).
    std::string texture;  // empty: a plain colour rectangle
    glm::vec2 position{0, 0};
    glm::vec2 size{1, 1};  // after scale
    float rotation = 0;

    // Polyline: a thick line through the points with round joins and caps.
    std::vector<glm::vec2> points;
    float width = 0.1f;

    // Text: drawn with the built-in font, `fontSize` in the item's own units (world units or
    // pixels), anchored by `align` (0 left, 0.5 centre, 1 right) at `position`.
    std::string text;
    float fontSize = 16;
    float align = 0.5f;

    bool operator==(const DrawItem&) const = default;

    // Back to the defaults above, keeping the memory of the strings and the points (the draw
    // sink fills one item this way for each renderer's turn). Keep in step with the fields.
    void Reset() {
        kind = Kind::Sprite;
        sortingOrder = 0;
        color = {1, 1, 1, 1};
        texture.clear();
        position = {0, 0};
        size = {1, 1};
        rotation = 0;
        points.clear();
        width = 0.1f;
        text.clear();
        fontSize = 16;
        align = 0.5f;
    }
};

struct DrawList {
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1};
    glm::vec2 cameraPosition{0, 0};
    float cameraOrthoSize = 5;  // half the visible height in world units
    glm::ivec2 screenSize{540, 960};
    std::vector<DrawItem> world;
    std::vector<DrawItem> overlay;

    // Equal lists draw the same picture (with the same textures).
    bool operator==(const DrawList&) const = default;
};

}  // namespace engine
