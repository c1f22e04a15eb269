// frame_mesh.hpp: turns a DrawList into one vertex array in clip space plus a run of batches,
// one per texture change. No GL here, so the geometry is testable and benchmarkable alone.
// Serves: the GL renderer (and its benchmarks) with a frame's geometry
// Limits: 2D only: sprites, polylines and text; one batch per texture change
// Depends on: engine/render/draw_list.hpp; no GL
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class FontAtlas;

struct Vertex {
    glm::vec2 position;  // clip space
    glm::vec2 uv;
    glm::vec4 color;  // premultiplied
};

// Texture names of a batch: a registered texture, or one of these two reserved keys
// (registered names never start with '#').
inline const std::string kWhiteTexture = "";
inline const std::string kFontTexture = "#font";

struct Batch {
    std::string texture;
    int first = 0;
    int count = 0;
};

// Where world units or screen pixels land in clip space: clip = p * scale + offset.
struct ClipMapping {
    glm::vec2 scale{1, 1};
    glm::vec2 offset{0, 0};
    float pixelsPerUnit = 1;  // framebuffer pixels per unit, for curve detail

    glm::vec2 operator()(glm::vec2 p) const { return p * scale + offset; }

    // The orthographic camera: cameraOrthoSize is half the visible height, the width follows
    // the screen's aspect.
    static ClipMapping World(const DrawList& list, glm::ivec2 framebuffer);
    // Overlay items: screen pixels, origin bottom-left.
    static ClipMapping Overlay(const DrawList& list, glm::ivec2 framebuffer);
};

class FrameMesh {
  public:
    // Rebuilds for `list`: world items sorted by sortingOrder (stable), then overlay items.
    // Sprites whose texture `exists` says is missing are skipped.
    template <typename Exists>
    void Build(const DrawList& list, glm::ivec2 framebuffer, const FontAtlas* font,
               Exists&& exists) {
        Clear();
        font_ = font;
        AddItems(list.world, ClipMapping::World(list, framebuffer), exists);
        AddItems(list.overlay, ClipMapping::Overlay(list, framebuffer), exists);
    }

    void Clear() {
        vertices_.clear();
        batches_.clear();
    }

    void AddSprite(const DrawItem& item, const ClipMapping& map);
    void AddPolyline(const DrawItem& item, const ClipMapping& map);
    void AddText(const DrawItem& item, const ClipMapping& map);

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<Batch>& Batches() const { return batches_; }

  private:
    template <typename Exists>
    void AddItems(const std::vector<DrawItem>& items, const ClipMapping& map, Exists& exists) {
        order_.clear();
        for (size_t i = 0; i < items.size(); ++i) order_.push_back(&items[i]);
        SortOrder();
        for (const DrawItem* item : order_) {
            switch (item->kind) {
                case DrawItem::Kind::Sprite:
                    if (item->texture.empty() || exists(item->texture)) AddSprite(*item, map);
                    break;
                case DrawItem::Kind::Polyline:
                    AddPolyline(*item, map);
                    break;
                case DrawItem::Kind::Text:
                    AddText(*item, map);
                    break;
            }
        }
    }
    void SortOrder();
    void Use(const std::string& texture);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Disc(glm::vec2 centre, float radius, const ClipMapping& map, glm::vec4 color);

    const FontAtlas* font_ = nullptr;
    std::vector<const DrawItem*> order_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine
