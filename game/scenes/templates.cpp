// templates.cpp: the board's templates: cells and segments by colour number, the wall, and the
// head and tail marks. Sorting orders stack tiles, cells, walls, the body line, segments, marks.
#include "game/scenes/templates.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite.hpp"
#include "game/art/art.hpp"
#include "game/board/grid_cell.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

void RegisterTemplates() {
    for (int n = 1; n <= kArtColorCount; ++n) {
        engine::Templates::Register("Block_" + std::to_string(n), [n](engine::SceneObject& o) {
            o.AddComponent<GridCell>().typeNumber = n;
            auto& sprite = o.AddComponent<engine::Sprite>();
            sprite.texture = CellTexture(n);
            sprite.sortingOrder = kCellSortingOrder;
        });
        engine::Templates::Register("Snake_" + std::to_string(n), [n](engine::SceneObject& o) {
            auto& segment = o.AddComponent<SnakeCells>();
            segment.typeNumber = n;
            segment.blockWithOutShadow = SegmentTexture(n, false);
            segment.blockWithShadow = SegmentTexture(n, true);
            auto& sprite = o.AddComponent<engine::Sprite>();
            sprite.texture = segment.blockWithOutShadow;
            sprite.sortingOrder = kSegmentSortingOrder;
            o.AddComponent<engine::BoxCollider2D>().size = {1, 1};
            o.SetLayer(kSnakeLayer);
        });
    }
    // The wall carries a scale of its own (kWallTemplateScale) over a sprite shrunk by the same
    // factors, so an ordinary wall draws at kWallSize. Walls around the snake's way in are set
    // to a world scale of (100, 5, 1): as long, half as thick, which marks the entrance.
    engine::Templates::Register("Wall", [](engine::SceneObject& o) {
        o.SetTag("Wall");
        o.SetLocalScale(kWallTemplateScale);
        auto& sprite = o.AddComponent<engine::Sprite>();
        sprite.texture = kWallTexture;
        sprite.size = {kWallSize.x / kWallTemplateScale.x, kWallSize.y / kWallTemplateScale.y};
        sprite.sortingOrder = kWallSortingOrder;
    });
    engine::Templates::Register("Head", [](engine::SceneObject& o) {
        auto& sprite = o.AddComponent<engine::Sprite>();
        sprite.texture = kHeadTexture;
        sprite.sortingOrder = kMarkSortingOrder;
    });
    engine::Templates::Register("Tail", [](engine::SceneObject& o) {
        auto& sprite = o.AddComponent<engine::Sprite>();
        sprite.texture = kTailTexture;
        sprite.sortingOrder = kMarkSortingOrder;
    });
}

}  // namespace inkworm
