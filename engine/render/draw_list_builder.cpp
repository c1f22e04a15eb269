// draw_list_builder.cpp: walks the active hierarchy once, carrying world placement and group
// opacity down, and collects every enabled renderer's items into the draw sink, which brings
// the draw list up to date.
#include "engine/render/draw_list_builder.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void Walk(const SceneObject& o, const DrawContext& parent, bool isRoot, DrawSink& out) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    DrawContext ctx;
    if (isRoot) {
        ctx.position = o.localPosition();
        ctx.scale = o.localScale();
        ctx.rotationDegrees = o.localRotation();
        ctx.opacity = 1;
    } else {
        glm::vec3 p = o.localPosition() * parent.scale;
        if (parent.rotationDegrees != 0) {  // most objects stand unturned: no sine to take
            const float r = parent.rotationDegrees * kDegToRad, c = std::cos(r), s = std::sin(r);
            p = glm::vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
        }
        ctx.position = parent.position + p;
        ctx.scale = parent.scale * o.localScale();
        ctx.rotationDegrees = parent.rotationDegrees + o.localRotation();
        ctx.opacity = parent.opacity;
    }
    // Every group on the object counts, wherever it sits among the renderers.
    bool drawsAny = false;
    for (const auto& comp : o.components()) {
        const Component::DrawRole role = comp->drawRole();
        if (role == Component::DrawRole::OpacityGroup || role == Component::DrawRole::CanvasGroup) {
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

bool BuildDrawList(const std::vector<SceneObject*>& roots, glm::ivec2 screenSize, DrawSink& sink,
                   DrawList& out) {
    DrawList view;  // the camera, the clear colour and the screen, before the items
    view.screenSize = screenSize;
    if (Camera* cam = Camera::main()) {
        glm::vec3 p = cam->gameObject().position();
        view.cameraPosition = {p.x, p.y};
        view.cameraOrthoSize = cam->orthographicSize;
        view.clearColor = cam->backgroundColor;
    }
    bool changed = view.screenSize != out.screenSize || view.cameraPosition != out.cameraPosition ||
                   view.cameraOrthoSize != out.cameraOrthoSize || view.clearColor != out.clearColor;
    out.screenSize = view.screenSize;
    out.cameraPosition = view.cameraPosition;
    out.cameraOrthoSize = view.cameraOrthoSize;
    out.clearColor = view.clearColor;
    sink.world.Begin();
    sink.overlay.Begin();
    DrawContext none;
    for (const SceneObject* root : roots) Walk(*root, none, true, sink);
    changed = sink.world.Finish(out.world) || changed;
    changed = sink.overlay.Finish(out.overlay) || changed;
    return changed;
}

}  // namespace engine
