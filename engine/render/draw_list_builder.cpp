// draw_list_builder.cpp: walks the active hierarchy once, carrying world placement and group
// opacity down, and collects every enabled renderer's items.
#include "engine/render/draw_list_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Orders items by sortingOrder, keeping scene order within an order, in linear time. A scene
// uses a handful of distinct orders, so each item's place is its order's start plus the items
// of that order before it; each item then moves once, into a list kept from frame to frame,
// where a merge sort would move every 152-byte item log n times. The scratch lives across
// frames (the engine runs on one thread).
void SortByOrder(std::vector<DrawItem>& items) {
    auto byOrder = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    // Most frames come out in order already; a sorted list is left as it is.
    if (std::is_sorted(items.begin(), items.end(), byOrder)) return;
    static thread_local std::vector<int> orders;
    static thread_local std::vector<std::size_t> next;
    static thread_local std::vector<std::uint8_t> bucketOf;
    static thread_local std::vector<DrawItem> sorted;
    constexpr std::size_t kMostOrders = 64;
    // Items come in runs of one order (a tile map's cells, a snake's segments): the lookups
    // are made once per run.
    orders.clear();
    int last = items.front().sortingOrder;
    orders.push_back(last);
    for (const DrawItem& item : items) {
        if (item.sortingOrder == last) continue;
        last = item.sortingOrder;
        auto at = std::lower_bound(orders.begin(), orders.end(), last);
        if (at != orders.end() && *at == last) continue;
        if (orders.size() == kMostOrders) {
            std::stable_sort(items.begin(), items.end(), byOrder);
            return;
        }
        orders.insert(at, last);
    }
    next.assign(orders.size(), 0);
    bucketOf.resize(items.size());
    std::size_t bucket = 0;
    last = orders.front();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].sortingOrder != last) {
            last = items[i].sortingOrder;
            bucket = static_cast<std::size_t>(std::lower_bound(orders.begin(), orders.end(), last) -
                                              orders.begin());
        }
        bucketOf[i] = static_cast<std::uint8_t>(bucket);
        ++next[bucket];
    }
    std::size_t start = 0;
    for (std::size_t& n : next) start += std::exchange(n, start);
    sorted.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        sorted[next[bucketOf[i]]++] = std::move(items[i]);
    items.swap(sorted);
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
