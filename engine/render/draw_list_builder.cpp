// draw_list_builder.cpp: walks the active hierarchy once, carrying world placement and group
// opacity down, and collects every enabled renderer's items.
#include "engine/render/draw_list_builder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Orders items by sortingOrder, keeping scene order within an order, in linear time. A scene
// uses a handful of distinct orders, so each item's place is its order's start plus the items
// of that order before it; the items then move into place cycle by cycle, each item once,
// where a merge sort would move every 152-byte item log n times. Scratch lives across frames
// (the engine runs on one thread).
void SortByOrder(std::vector<DrawItem>& items) {
    auto byOrder = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    // Most frames come out in order already; a sorted list is left as it is.
    if (std::is_sorted(items.begin(), items.end(), byOrder)) return;
    static thread_local std::vector<int> orders;
    static thread_local std::vector<std::size_t> next;
    static thread_local std::vector<std::size_t> place;
    constexpr std::size_t kMostOrders = 64;
    orders.clear();
    for (const DrawItem& item : items) {
        auto at = std::lower_bound(orders.begin(), orders.end(), item.sortingOrder);
        if (at != orders.end() && *at == item.sortingOrder) continue;
        if (orders.size() == kMostOrders) {
            std::stable_sort(items.begin(), items.end(), byOrder);
            return;
        }
        orders.insert(at, item.sortingOrder);
    }
    next.assign(orders.size(), 0);
    auto bucket = [&](int order) {
        return static_cast<std::size_t>(std::lower_bound(orders.begin(), orders.end(), order) -
                                        orders.begin());
    };
    for (const DrawItem& item : items) ++next[bucket(item.sortingOrder)];
    std::size_t start = 0;
    for (std::size_t& n : next) start += std::exchange(n, start);
    place.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) place[i] = next[bucket(items[i].sortingOrder)]++;
    for (std::size_t i = 0; i < items.size(); ++i)
        while (place[i] != i) {
            const std::size_t j = place[i];
            std::swap(items[i], items[j]);
            std::swap(place[i], place[j]);
        }
}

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
    SortByOrder(out.world);
    SortByOrder(out.overlay);
}

}  // namespace engine
