// draw_list_builder.cpp: walks the active hierarchy once, carrying world placement and group
// opacity down, and collects every enabled renderer's items into the draw sink, which brings
// the draw list up to date.
#include "engine/render/draw_list_builder.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/read_ahead.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void Walk(const SceneObject& o, const DrawContext& parent, bool isRoot, DrawSink& out);

constexpr auto IsGroup = [](Component::DrawRole r) {
    return r == Component::DrawRole::OpacityGroup || r == Component::DrawRole::CanvasGroup;
};
constexpr auto IsRenderer = [](Component::DrawRole r) {
    return r == Component::DrawRole::Renderer;
};

// Calls `f` on the components at the places `bits` names among the first 32, in order, then on
// those past the 32nd whose role `is` takes.
template <class Is, class F>
void EachPlaced(const std::vector<std::unique_ptr<Component>>& comps, std::uint32_t bits, Is is,
                F&& f) {
    for (; bits; bits &= bits - 1) f(*comps[static_cast<std::size_t>(std::countr_zero(bits))]);
    if (comps.size() <= SceneObject::DrawPlaces::kPlaces) return;
    for (std::size_t i = SceneObject::DrawPlaces::kPlaces; i < comps.size(); ++i)
        if (is(comps[i]->drawRole())) f(*comps[i]);
}

// What a renderer's Draw reads is mostly in its first lines: a sprite's fields end within 128
// bytes of its start.
constexpr std::size_t kRendererBytes = 128;

// What the walk reads of an object: its first fields up to its list of children.
void ReadAheadObject(const SceneObject& o) {
    const auto* start = reinterpret_cast<const char*>(&o);
    ReadAheadBytes(
        start, static_cast<std::size_t>(reinterpret_cast<const char*>(&o.children() + 1) - start));
}

// Visits a list of siblings reading ahead of the walk: six places on the object, four on its
// list of components (unless it names its only renderer), two on the components that draw. A
// scene larger than the caches then waits for these side by side instead of one after another
// along each chain of pointers.
template <class F>
void EachReadingAhead(const std::vector<SceneObject*>& list, F&& visit) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 6 < n) ReadAheadObject(*list[i + 6]);
        if (i + 4 < n && !list[i + 4]->drawPlaces().onlyRenderer)
            ReadAhead(list[i + 4]->components().data());
        if (i + 2 < n) {
            const SceneObject& next = *list[i + 2];
            const SceneObject::DrawPlaces& places = next.drawPlaces();
            if (places.onlyRenderer) {
                ReadAheadBytes(places.onlyRenderer, kRendererBytes);
            } else {
                const auto& comps = next.components();
                for (std::uint32_t bits = places.renderers; bits; bits &= bits - 1)
                    ReadAheadBytes(comps[static_cast<std::size_t>(std::countr_zero(bits))].get(),
                                   kRendererBytes);
            }
        }
        visit(*list[i]);
    }
}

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
    // Every group on the object counts, wherever it sits among the renderers. The object knows
    // where its renderers and groups sit, so the others are not read.
    const SceneObject::DrawPlaces& places = o.drawPlaces();
    if (const Component* only = places.onlyRenderer) {
        if (only->enabled()) static_cast<const Renderer&>(*only).Draw(ctx, out);
    } else {
        const auto& comps = o.components();
        EachPlaced(comps, places.groups, IsGroup, [&](const Component& c) {
            if (c.enabled()) ctx.opacity *= static_cast<const OpacityGroup&>(c).alpha;
        });
        EachPlaced(comps, places.renderers, IsRenderer, [&](const Component& c) {
            if (c.enabled()) static_cast<const Renderer&>(c).Draw(ctx, out);
        });
    }
    EachReadingAhead(o.children(), [&](const SceneObject& child) { Walk(child, ctx, false, out); });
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
    sink.world.Begin(out.world);
    sink.overlay.Begin(out.overlay);
    DrawContext none;
    EachReadingAhead(roots, [&](const SceneObject& root) { Walk(root, none, true, sink); });
    changed = sink.world.Finish() || changed;
    changed = sink.overlay.Finish() || changed;
    return changed;
}

}  // namespace engine
