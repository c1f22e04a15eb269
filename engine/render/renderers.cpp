// renderers.cpp: what sprites, tile maps, polylines and text labels put in the draw list.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_label.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {
namespace {
// Turns components into draw items in world space, and holds the tile and point editing that feeds
// them. Each Draw multiplies the group opacity into the colour and adds its items to list.world,
// all with the component's sortingOrder, so ties among them fall to the order of the Add calls. A
// reference from Add lasts only until the next Add, so an item is filled completely before another
// is asked for. The two tweens write straight into a sprite's colour, which its next Draw picks
// up.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

void Sprite::Draw(const DrawContext& ctx, DrawSink& list) const {
    DrawItem& item = list.world.Add();
    item.kind = DrawItem::Kind::Sprite;
    item.sortingOrder = sortingOrder;
    item.color = {color.r, color.g, color.b, color.a * ctx.opacity};
    item.texture = texture;
    item.position = {ctx.position.x, ctx.position.y};
    item.size = size * glm::vec2(ctx.scale.x, ctx.scale.y);
    item.rotation = ctx.rotationDegrees * kDegToRad;
}

// Reads and writes only color.a, so the other channels may change while the fade runs. The lambdas
// hold a bare pointer: the sprite must stay at its address while they can still be called.
Tween FadeSprite(Sprite& sprite, float alphaEnd, double seconds) {
    Sprite* s = &sprite;
    return Tweens::To(std::function<float()>([s] { return s->color.a; }),
                      std::function<void(float)>([s](float a) { s->color.a = a; }), alphaEnd,
                      seconds)
        .SetTarget(sprite);
}

// Drives all four channels, alpha included: to tint without fading, pass the sprite's present
// alpha in colorEnd.
Tween TintSprite(Sprite& sprite, glm::vec4 colorEnd, double seconds) {
    Sprite* s = &sprite;
    return Tweens::To(std::function<glm::vec4()>([s] { return s->color; }),
                      std::function<void(glm::vec4)>([s](glm::vec4 c) { s->color = c; }), colorEnd,
                      seconds)
        .SetTarget(sprite);
}

void TileMap::SetTile(glm::ivec2 cell, const std::string& texture) {
    // No empty name is ever stored, so an empty result from GetTile can only mean that the cell
    // has no tile.
    if (texture.empty()) {
        ClearTile(cell);
        return;
    }
    tiles_[{cell.x, cell.y}] = texture;
}

void TileMap::ClearTile(glm::ivec2 cell) {
    tiles_.erase({cell.x, cell.y});
}

bool TileMap::HasTile(glm::ivec2 cell) const {
    return tiles_.count({cell.x, cell.y}) > 0;
}

std::string TileMap::GetTile(glm::ivec2 cell) const {
    auto it = tiles_.find({cell.x, cell.y});
    return it == tiles_.end() ? std::string() : it->second;
}

glm::vec3 TileMap::CellCenterWorld(glm::ivec2 cell) const {
    // Cell (2, 3) with anchor (0.5, 0.5) and cellSize (2, 2) gives local (5, 7), before the
    // object's own placement.
    glm::vec2 local = (glm::vec2(cell) + anchor) * cellSize;
    return gameObject().TransformPoint({local.x, local.y, 0});
}

void TileMap::Draw(const DrawContext& ctx, DrawSink& list) const {
    float rot = ctx.rotationDegrees * kDegToRad, c = std::cos(rot), s = std::sin(rot);
    // The map is ordered by x, then y, so unchanged tiles give their items in the same order each
    // frame, however they were set.
    for (const auto& [cell, texture] : tiles_) {
        glm::vec2 local =
            (glm::vec2(cell.first, cell.second) + anchor) * cellSize * glm::vec2(ctx.scale);
        DrawItem& item = list.world.Add();
        item.kind = DrawItem::Kind::Sprite;
        item.sortingOrder = sortingOrder;
        item.color = {color.r, color.g, color.b, color.a * ctx.opacity};
        item.texture = texture;
        // The offset is already scaled and is now turned about the object: at 90 degrees c is 0
        // and s is 1, so local (1, 0) becomes (0, 1).
        item.position = glm::vec2(ctx.position) +
                        glm::vec2(c * local.x - s * local.y, s * local.x + c * local.y);
        item.size = cellSize * glm::vec2(ctx.scale);
        item.rotation = rot;
    }
}

void Polyline::SetPositionCount(int count) {
    // A negative count empties the line; shrinking drops points from the end, and growing keeps
    // those already set.
    points_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void Polyline::SetPosition(int index, glm::vec3 point) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("Polyline point " + std::to_string(index) + " is out of range (" +
                     std::to_string(positionCount()) + " points)");
        return;
    }
    points_[static_cast<std::size_t>(index)] = point;
}

glm::vec3 Polyline::GetPosition(int index) const {
    // Unlike SetPosition this gives no warning, so the result looks the same as a real point at
    // the origin.
    if (index < 0 || index >= positionCount()) return {0, 0, 0};
    return points_[static_cast<std::size_t>(index)];
}

void Polyline::Draw(const DrawContext& ctx, DrawSink& list) const {
    if (points_.size() < 2) return;
    DrawItem& item = list.world.Add();
    item.kind = DrawItem::Kind::Polyline;
    item.sortingOrder = sortingOrder;
    item.color = {color.r, color.g, color.b, color.a * ctx.opacity};
    item.width = width;
    item.points.reserve(points_.size());
    for (glm::vec3 p : points_) {
        // Points leave here in world space whichever way they are kept, so the context gives only
        // its opacity.
        glm::vec3 w = useWorldSpace ? p : gameObject().TransformPoint(p);
        item.points.emplace_back(w.x, w.y);
    }
}

void TextLabel::Draw(const DrawContext& ctx, DrawSink& list) const {
    if (text.empty()) return;
    // Built apart from the list, because the outline copies are taken from it and must be added
    // before it.
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.sortingOrder = sortingOrder;
    item.color = {color.r, color.g, color.b, color.a * ctx.opacity};
    item.text = text;
    float size = fontSize;
    if (box.x > 0 && box.y > 0) {
        // The fit uses unscaled units for both box and font; the object's scale is applied to the
        // resulting size afterwards.
        const FittedText fit = FitText(text, fontSize, minFontSize, box);
        item.text.clear();
        for (std::size_t i = 0; i < fit.lines.size(); ++i)
            item.text += (i ? "\n" : "") + fit.lines[i];
        size = fit.fontSize;
    }
    item.position = {ctx.position.x, ctx.position.y};
    // A negative y scale mirrors the object but must not make the font size negative.
    item.fontSize = size * std::abs(ctx.scale.y);
    item.align = align;
    item.rotation = ctx.rotationDegrees * kDegToRad;
    if (outlineColor.a > 0) {
        // Eight copies around the text make its edge; they go first, so the text draws on top.
        DrawItem edge = item;
        // item.color.a already holds the group opacity: label 0.5 under a group at 0.5 leaves an
        // opaque outline at 0.25.
        edge.color = {outlineColor.r, outlineColor.g, outlineColor.b,
                      outlineColor.a * item.color.a};
        // Follows the fitted and scaled size: font 0.5 at scale 2 with outlineWidth 0.06 gives
        // 0.06 world units.
        const float d = outlineWidth * item.fontSize;
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees, a quarter of pi.
            const float a = static_cast<float>(i) * 0.7853982f;
            edge.position = item.position + d * glm::vec2(std::cos(a), std::sin(a));
            list.world.Add() = edge;
        }
    }
    list.world.Add() = std::move(item);
}

}  // namespace engine
