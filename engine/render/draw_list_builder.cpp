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
    const auto& comps = o.components();
    for (const auto& comp : comps)
        if (auto* g = dynamic_cast<const OpacityGroup*>(comp.get()); g && g->enabled()) ctx.opacity *= g->alpha;
    for (const auto& comp : comps)
        if (auto* r = dynamic_cast<const Renderer*>(comp.get()); r && r->enabled()) r->Draw(ctx, out);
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
    auto byOrder = [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; };
    std::stable_sort(out.world.begin(), out.world.end(), byOrder);
    std::stable_sort(out.overlay.begin(), out.overlay.end(), byOrder);
}

}  // namespace engine
