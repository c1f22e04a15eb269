// font_atlas.cpp: bakes the embedded TrueType face with stb_truetype's packer and lays text out.
// Serves: FontAtlas
// Limits: the atlas is baked once; a face that cannot be read fails Bake (and so the renderer's
//   Init), with a log line
// Depends on: stb_truetype, stb_rect_pack, the embedded font file
#include "engine/backends/gl/font_atlas.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"

#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

extern const std::uint8_t kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;

namespace {

struct Range {
    int first, count;
};
// ASCII, Latin-1 Supplement, Cyrillic: the game's languages need no more.
constexpr Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0x60}, {0x400, 0x100}};

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra > 0 ? (b & (0x3F >> extra)) : b;
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (ok) {
            out.push_back(c);
            i += extra + 1;
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

bool FontAtlas::Bake() {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, kEmbeddedFont, stbtt_GetFontOffsetForIndex(kEmbeddedFont, 0))) {
        Log::Error("font: the embedded font could not be read; text will not show");
        return false;
    }
    // Only the characters the face has are packed: the page's face is cut down to the game's
    // own texts, and packing a missing character would rasterize the fallback box once for
    // each of them, most of the bake's time.
    std::vector<int> codes;
    for (const Range& range : kRanges)
        for (int c = range.first; c < range.first + range.count; ++c)
            if (stbtt_FindGlyphIndex(&info, c)) codes.push_back(c);
    std::vector<stbtt_packedchar> packed(codes.size());
    stbtt_pack_range all{};
    all.font_size = kBakeHeight;
    all.array_of_unicode_codepoints = codes.data();
    all.num_chars = static_cast<int>(codes.size());
    all.chardata_for_range = packed.data();
    // Grow the atlas until everything fits; sizes stay powers of two for mipmapping.
    int w = 512, h = 512;
    for (;;) {
        coverage_.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc{};
        stbtt_PackBegin(&pc, coverage_.data(), w, h, 0, 2, nullptr);
        int ok = stbtt_PackFontRanges(&pc, kEmbeddedFont, 0, &all, 1);
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (h > w) {
            w *= 2;
        } else {
            h *= 2;
        }
        if (w > 4096) {
            Log::Error("font: glyphs do not fit a 4096 atlas");
            coverage_.clear();
            return false;
        }
    }
    width_ = w;
    height_ = h;
    (void)kEmbeddedFontSize;

    float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    lineGap_ = gap * scale;

    for (std::size_t i = 0; i < codes.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        g.uvMin = {float(p.x0) / w, float(p.y0) / h};
        g.uvMax = {float(p.x1) / w, float(p.y1) / h};
        g.offMin = {p.xoff, p.yoff};
        g.offMax = {p.xoff2, p.yoff2};
        g.advance = p.xadvance;
        glyphs_[static_cast<char32_t>(codes[i])] = g;
    }
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it == glyphs_.end()) it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::LineWidth(const std::u32string& line, float scale) const {
    float w = 0;
    for (char32_t c : line) {
        if (const Glyph* g = Find(c)) w += g->advance * scale;
    }
    return w;
}

namespace {
std::vector<std::u32string> SplitLines(std::string_view text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : DecodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}
}  // namespace

float FontAtlas::Measure(std::string_view text, float fontSize) const {
    if (!Baked()) return 0;
    float scale = fontSize / kBakeHeight, widest = 0;
    for (const auto& line : SplitLines(text)) widest = std::max(widest, LineWidth(line, scale));
    return widest;
}

void FontAtlas::Layout(std::string_view text, float fontSize, float align, glm::vec2 origin,
                       std::vector<GlyphQuad>& out) const {
    if (!Baked()) return;
    float scale = fontSize / kBakeHeight;
    auto lines = SplitLines(text);
    float lineHeight = (ascent_ - descent_ + lineGap_) * scale;
    float blockHeight = lines.size() * lineHeight - lineGap_ * scale;
    float baseline = origin.y + blockHeight / 2 - ascent_ * scale;
    for (const auto& line : lines) {
        float pen = origin.x - align * LineWidth(line, scale);
        for (char32_t c : line) {
            const Glyph* g = Find(c);
            if (!g) continue;
            if (g->offMax.x > g->offMin.x) {
                GlyphQuad q;
                q.min = {pen + g->offMin.x * scale, baseline - g->offMax.y * scale};
                q.max = {pen + g->offMax.x * scale, baseline - g->offMin.y * scale};
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                out.push_back(q);
            }
            pen += g->advance * scale;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
