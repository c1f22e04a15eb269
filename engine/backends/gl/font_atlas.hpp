// font_atlas.hpp: the built-in text face baked once into a glyph atlas (ASCII, Latin-1 and
// Cyrillic at one size), and the layout of UTF-8 text into glyph quads at any size.
// Serves: the GL renderer's text
// Limits: one built-in face at one baked size; ASCII, Latin-1 and Cyrillic (others show as '?')
// Depends on: stb_truetype and stb_rect_pack (in the .cpp); no GL
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One glyph quad in the text's own units, y up, with atlas texture coordinates (v down).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

class FontAtlas {
  public:
    // The pixel height glyphs are baked at; text is scaled from it.
    static constexpr float kBakeHeight = 48;

    // Bakes the embedded font. False (and a log line) if the font cannot be read.
    bool Bake();
    bool Baked() const { return width_ > 0; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // One coverage byte per texel, first row at v = 0.
    const std::vector<std::uint8_t>& Coverage() const { return coverage_; }

    bool HasGlyph(char32_t c) const { return glyphs_.count(c) != 0; }

    // Lays out `text` (UTF-8, '\n' breaks lines) at `fontSize` (the line's ascent-to-descent
    // height in the caller's units). Each line is placed so that `align` (0 left .. 1 right)
    // of its width sits at origin.x; the block of lines is centred vertically on origin.y.
    // Characters the atlas lacks show as '?'.
    void Layout(std::string_view text, float fontSize, float align, glm::vec2 origin,
                std::vector<GlyphQuad>& out) const;
    // Width of the widest line at `fontSize`.
    float Measure(std::string_view text, float fontSize) const;

  private:
    struct Glyph {
        glm::vec2 uvMin, uvMax;
        glm::vec2 offMin, offMax;  // baked pixels from the pen, y down
        float advance = 0;
    };
    const Glyph* Find(char32_t c) const;
    float LineWidth(const std::u32string& line, float scale) const;

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> coverage_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // baked pixels, descent negative
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
