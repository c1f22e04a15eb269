// draw_list_builder.cpp: walks the active hierarchy once, carrying world placement and group
// opacity down, and collects every enabled renderer's items.
#include "engine/render/draw_list_builder.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void Walk(const SceneObject& o, const DrawContext& parent, bool isRoot, DrawList& out) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    DrawContext ctx;
    if (isRoot) {
        ctx.position = o.localPosition();
        ctx.scale = o.localScale();
        ctx.rotationDegrees = o.localRotation();
        ctx.opacity = 1;
    } else {
        glm::vec3 p = o.localPosition() * parent.scale;
        float r = parent.rotationDegrees * kDegToRad, c = std::cos(r), s = std::sin(r);
        ctx.position = parent.position + glm::vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
        ctx.scale = parent.scale * o.localScale();
        ctx.rotationDegrees = parent.rotationDegrees + o.localRotation();
        ctx.opacity = parent.opacity;
    }
    // Every group on the object counts, wherever it sits among the renderers.
    bool drawsAny = false;
    for (const auto& comp : o.components()) {
        const Component::DrawRole role = comp->drawRole();
        if (role == Component::DrawRole::OpacityGroup) {
            if (comp->enabled()) ctx.opacity *= static_cast<const OpacityGroup&>(*comp).alpha;
        } else if (role == Component::DrawRole::Renderer) {
            drawsAny = true;
        }
    }
    if (drawsAny)
        for (const auto& comp : o.components())
            if (comp->drawRole() == Component::DrawRole::Renderer && comp->enabled())
                static_cast<const Renderer&>(*comp).Draw(ctx, out);
    for (const SceneObject* child : o.children()) Walk(*child, ctx, false, out);
}
}  // namespace

void BuildDrawList(const std::vector<SceneObject*>& roots, glm::ivec2 screenSize, DrawList& out) {
    out.world.clear();
    out.overlay.clear();
    out.screenSize = screenSize;
    if (Camera* cam = Camera::main()) {
        glm::vec3 p = cam->gameObject().position();
        out.cameraPosition = {p.x, p.y};
        out.cameraOrthoSize = cam->orthographicSize;
        out.clearColor = cam->backgroundColor;
    }
    DrawContext none;
    for (const SceneObject* root : roots) Walk(*root, none, true, out);
    // Most frames come out in order already (scenes rarely mix orders); a sorted list is left
    // as it is, sparing the merge buffer and the moves of every item.
    auto byOrder = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    auto sortStable = [&](std::vector<DrawItem>& items) {
        if (!std::is_sorted(items.begin(), items.end(), byOrder))
            std::stable_sort(items.begin(), items.end(), byOrder);
    };
    sortStable(out.world);
    sortStable(out.overlay);
}

}  // namespace engine
