// tile_map.hpp: a grid of tiles on integer cells, each drawn as a sprite of its texture. Cell
// (x, y) is centred at the object's position + (cell + anchor) * cellSize.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <utility>

#include "engine/render/renderer.hpp"

namespace engine {

class TileMap : public Renderer {
  public:
    glm::vec2 cellSize{1, 1};
    glm::vec2 anchor{0, 0};
    glm::vec4 color{1, 1, 1, 1};
    int sortingOrder = 0;

    // An empty texture name clears the cell.
    void SetTile(glm::ivec2 cell, const std::string& texture);
    void ClearTile(glm::ivec2 cell);
    void ClearAllTiles() { tiles_.clear(); }
    bool HasTile(glm::ivec2 cell) const;
    // The cell's texture; empty when the cell has no tile.
    std::string GetTile(glm::ivec2 cell) const;
    int TileCount() const { return static_cast<int>(tiles_.size()); }
    glm::vec3 CellCenterWorld(glm::ivec2 cell) const;

    void Draw(const DrawContext& context, DrawSink& list) const override;

  private:
    std::map<std::pair<int, int>, std::string> tiles_;
};

}  // namespace engine
