// canvas.cpp: the layout walk that every draw and hit test shares, the overlay drawing and the
// pointer queries of the user interface.
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/ui_input.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {

// The layout walk, generic in what it does with each object so the frame's draw calls its
// visitor directly. Components are told apart by their role, set by their bases, instead of a
// cast per component and question.
template <class Visitor>
struct UiWalker {
    // Walks a canvas's object tree from the root down, carrying a frame with the origin in pixels,
    // the size in local units and the scale in pixels per unit. Draw passes a visitor that emits
    // graphics, while pointer queries go through Walk with visitors that collect hits. Each step
    // narrows a copy of the parent's frame, lets a layout group set its children's boxes, visits
    // the object and then descends. That order matters: children are placed from what Arrange
    // wrote, and later visits lie on top.
    const Visitor& visit;

    // The safe area wins over the landscape placement, and that wins over the box's own fields.
    static RectBox::Placement PlacementOf(const RectBox& box, const UiFrame& parent) {
        if (box.safeArea) {
            // The insets in the parent's units: pixels over pixels per unit.
            const ScreenInsets in = Screen::safeInsets();
            // The lower bound keeps a parent scaled to zero from causing a division by zero.
            const glm::vec2 per = glm::max(parent.scale, glm::vec2(1e-6f));
            const float l = in.left / per.x, r = in.right / per.x;
            const float t = in.top / per.y, b = in.bottom / per.y;
            // The box spans the parent, shrinks by the insets and shifts by half their difference.
            // With a scale of 2 and a left inset of 80 pixels, l is 40: a 400-unit parent gives a
            // width of 360 centred at 220, so the box runs from 40 to 400.
            return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-(l + r), -(t + b)}, {(l - r) / 2, (b - t) / 2}};
        }
        if (box.landscape && Screen::IsLandscape()) return *box.landscape;
        return {box.anchorMin, box.anchorMax, box.pivot, box.sizeDelta, box.anchoredPosition};
    }

    static UiFrame Place(const RectBox& box, const UiFrame& parent) {
        const RectBox::Placement at = PlacementOf(box, parent);
        glm::vec3 offset = box.gameObject().localPosition();
        glm::vec3 objectScale = box.gameObject().localScale();
        glm::vec2 scale = glm::vec2(objectScale.x, objectScale.y) * box.feedbackScale;
        glm::vec2 size = (at.anchorMax - at.anchorMin) * parent.size + at.sizeDelta;
        glm::vec2 anchorPoint = glm::mix(at.anchorMin, at.anchorMax, at.pivot) * parent.size;
        glm::vec2 pivotPoint = anchorPoint + at.anchoredPosition + glm::vec2(offset.x, offset.y);
        UiFrame f = parent;
        f.size = size;
        // Subtracting the scaled pivot offset makes a box scale about its pivot. A 100 x 40 box
        // centred in a 400 x 200 parent starts at (150, 80); at scale 0.5 it starts at (175, 90)
        // and keeps its centre. The size stays unscaled because f.scale carries the factor.
        f.origin = parent.origin + (pivotPoint - at.pivot * size * scale) * parent.scale;
        f.scale = parent.scale * scale;
        // Every walk refreshes this copy, but a box under an inactive object is not reached and
        // keeps its older frame.
        box.frame_ = f;
        return f;
    }

    void Visit(SceneObject& o, UiFrame f, bool isRoot) const {
        // Returning here drops the whole subtree, so children of an inactive object are neither
        // drawn nor hit.
        if (!o.activeSelf() || o.IsDestroying()) return;
        using Role = Component::DrawRole;
        const RectBox* box = nullptr;
        const LayoutGroup* layout = nullptr;
        float opacity = 1;
        for (const auto& c : o.components()) {
            switch (c->drawRole()) {
                case Role::Renderer:
                    // A canvas of its own draws itself.
                    if (!isRoot && dynamic_cast<const Canvas*>(c.get())) return;
                    break;
                case Role::RectBox:
                    // The first box on an object wins. The static_cast trusts drawRole, so a
                    // component may report this role only if it really derives from RectBox; the
                    // same goes for the casts below.
                    if (!box) box = static_cast<const RectBox*>(c.get());
                    break;
                case Role::LayoutGroup:
                    if (!layout) layout = static_cast<const LayoutGroup*>(c.get());
                    break;
                case Role::CanvasGroup:
                    if (c->enabled()) {
                        const auto& g = static_cast<const CanvasGroup&>(*c);
                        // A group can only take these away: once an outer group clears a flag, no
                        // inner group can set it again.
                        f.blocksRaycasts = f.blocksRaycasts && g.blocksRaycasts;
                        f.interactable = f.interactable && g.interactable;
                    }
                    // A CanvasGroup also carries an alpha, so it goes on to the opacity step.
                    [[fallthrough]];
                case Role::OpacityGroup:
                    if (c->enabled()) opacity *= static_cast<const OpacityGroup&>(*c).alpha;
                    break;
                default:
                    break;
            }
        }
        // The root keeps the size and opacity given by RootFrame, so its own box and alpha are not
        // applied here. Below it opacity multiplies: 0.5 inside 0.5 draws at 0.25.
        if (!isRoot) {
            if (box) f = Place(*box, f);
            f.opacity *= opacity;
        }
        if (layout && layout->enabled()) layout->Arrange(o, f.size);
        visit(o, f);
        for (SceneObject* child : o.children()) Visit(*child, f, false);
    }
};

// Picks the smaller ratio so the whole reference area fits on the screen. Unusable sizes give 1,
// which keeps the division in Size valid.
float Canvas::ScaleFactor() const {
    glm::vec2 screen = glm::vec2(Screen::size());
    glm::vec2 reference = referenceResolution;
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // For a 1080 x 1920 reference on a 1920 x 1080 screen, the swap gives a factor of 1; without
    // it the factor would be 0.5625.
    if (followOrientation && (screen.x > screen.y) != (reference.x > reference.y))
        reference = {reference.y, reference.x};
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

// The axis that did not set the factor gets the spare room: a 1080 x 2400 screen with a 1080 x
// 1920 reference gives 1080 x 2400 units.
glm::vec2 Canvas::Size() const {
    return glm::vec2(Screen::size()) / ScaleFactor();
}

UiFrame Canvas::RootFrame(float opacity) const {
    UiFrame root;
    root.scale = glm::vec2(ScaleFactor());
    root.size = Size();
    root.opacity = opacity;
    return root;
}

void Canvas::Walk(const std::function<void(SceneObject&, const UiFrame&)>& visit,
                  float opacity) const {
    // Although const, a walk also lays out the tree, since Arrange and Place write to the boxes.
    // Pointer queries therefore see current positions even before a draw.
    const UiFrame root = RootFrame(opacity);
    UiWalker<std::function<void(SceneObject&, const UiFrame&)>>{visit}.Visit(gameObject(), root,
                                                                             true);
}

void Canvas::Draw(const DrawContext& context, DrawSink& list) const {
    const UiFrame root = RootFrame(context.opacity);
    auto draw = [&](SceneObject& o, const UiFrame& f) {
        for (const auto& c : o.components())
            if (c->drawRole() == DrawRole::UiGraphic && c->enabled())
                static_cast<const UiGraphic&>(*c).DrawUi(f, sortOrder, list);
    };
    UiWalker<decltype(draw)>{draw}.Visit(gameObject(), root, true);
}

// ---- pointer -----------------------------------------------------------------------------------

namespace {
// The enabled canvases in the order a press meets them (lower ones first).
std::vector<Canvas*> CanvasesInOrder() {
    std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
    // The sort is stable, so canvases with equal sortOrder stay in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [](const Canvas* c) { return !c->enabled(); }),
                   canvases.end());
    return canvases;
}

// An image or text marked as a raycast target, or a button, catches the pointer.
bool CatchesPointer(const SceneObject& o) {
    for (const auto& c : o.components()) {
        // A graphic must be enabled to catch the pointer, whereas a Button catches it in either
        // state.
        auto* g = dynamic_cast<const UiGraphic*>(c.get());
        if ((g && g->enabled() && g->raycastTarget) || dynamic_cast<const Button*>(c.get()))
            return true;
    }
    return false;
}
}  // namespace

// Each match overwrites the last, so the topmost object remains. The interactable flag is not
// consulted: a non-interactable group still covers what lies beneath it.
SceneObject* UiInput::Raycast(glm::vec2 point) {
    SceneObject* hit = nullptr;
    for (Canvas* canvas : CanvasesInOrder())
        canvas->Walk([&](SceneObject& o, const UiFrame& f) {
            // Later in draw order is on top.
            if (f.blocksRaycasts && f.Contains(point) && CatchesPointer(o)) hit = &o;
        });
    return hit;
}

// Takes a bottom-to-top snapshot so TopAt can test many points without another walk. The entries
// hold plain pointers and copied frames, so use them only while the objects live and the layout
// stands.
std::vector<UiInput::Catcher> UiInput::Catchers() {
    std::vector<Catcher> out;
    for (Canvas* canvas : CanvasesInOrder())
        canvas->Walk([&](SceneObject& o, const UiFrame& f) {
            if (f.blocksRaycasts && CatchesPointer(o)) out.push_back({&o, f});
        });
    return out;
}

SceneObject* UiInput::TopAt(const std::vector<Catcher>& catchers, glm::vec2 point) {
    for (auto it = catchers.rbegin(); it != catchers.rend(); ++it)
        if (it->frame.Contains(point)) return it->object;
    return nullptr;
}

bool UiInput::PointerOverUi() {
    // The decision for a press is taken in the frame it goes down and kept while it is held,
    // so a drag that leaves a button does not suddenly reach the board.
    static std::int64_t pressFrame = -1;
    static bool pressOverUi = false;
    glm::vec2 p = Input::PointerPosition();
    std::int64_t frame = Time::frameCount();
    if (Input::PointerDown()) {
        // Later calls in the same frame reuse the first answer, even if the interface changed in
        // between.
        if (pressFrame != frame) {
            pressFrame = frame;
            pressOverUi = IsOverUi(p);
        }
        return pressOverUi;
    }
    // Only a press that began over the interface is held to its answer; one that began elsewhere
    // is tested afresh at its present position. This relies on a call having been made in the
    // frame the pointer went down.
    if ((Input::PointerHeld() || Input::PointerUp()) && pressFrame >= 0 && pressOverUi) return true;
    return IsOverUi(p);
}

// ---- layout and animation ----------------------------------------------------------------------

void LayoutGroup::Arrange(SceneObject& self, glm::vec2 size) const {
    std::vector<RectBox*> boxes;
    for (SceneObject* child : self.children())
        if (child->activeSelf())
            if (auto* b = child->GetComponent<RectBox>()) boxes.push_back(b);
    // An empty list would make size() - 1 wrap and divide by zero below.
    if (boxes.empty()) return;
    const bool vertical = axis == Axis::Vertical;
    const int m = vertical ? 1 : 0, x = vertical ? 0 : 1;  // main and cross components
    glm::vec2 inner{size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom};
    float gaps = spacing * static_cast<float>(boxes.size() - 1);
    float share = (inner[m] - gaps) / static_cast<float>(boxes.size());
    float total = gaps;
    for (RectBox* b : boxes) total += expandMainSize ? share : b->sizeDelta[m];
    // Clamped at zero so that boxes too large for the group overflow past the end instead of
    // starting before the padding.
    float free = std::max(0.0f, inner[m] - total);
    // Main-axis cursor from the start: the top for a column, the left for a row.
    float cursor = free * mainAlignment;
    // For a column 300 high without padding, with spacing 10, two boxes of 50 and mainAlignment
    // 0.5, total is 110, free is 190 and the cursor starts at 95. The centres land at y = 180 and
    // y = 120, evenly around the middle at 150.
    for (RectBox* b : boxes) {
        glm::vec2 s = b->sizeDelta;
        if (expandMainSize) s[m] = share;
        if (controlCrossSize) s[x] = inner[x];
        glm::vec2 centre;
        float crossStart = vertical ? paddingLeft : paddingBottom;
        float crossFree = inner[x] - s[x];
        if (vertical) {
            centre.y = size.y - paddingTop - cursor - s.y / 2;
            centre.x = crossStart + crossFree * crossAlignment + s.x / 2;
        } else {
            centre.x = paddingLeft + cursor + s.x / 2;
            // y grows upwards, so the alignment is inverted to make 0 mean the top of a row.
            centre.y = crossStart + crossFree * (1 - crossAlignment) + s.y / 2;
        }
        // With both anchors in the parent's lower left corner and a central pivot, sizeDelta is
        // the full size and anchoredPosition is the centre. This overwrites the child's own
        // anchors, and the size too where the group controls it.
        b->anchorMin = b->anchorMax = {0, 0};
        b->pivot = {0.5f, 0.5f};
        b->sizeDelta = s;
        b->anchoredPosition = centre;
        cursor += s[m] + spacing;
    }
}

void Animator::SetTrigger(const std::string& trigger) {
    // Counted before the enabled check and the lookup, so disabled animators and unregistered
    // triggers still count.
    ++counts_[trigger];
    if (!isActiveAndEnabled()) return;
    auto it = actions_.find(trigger);
    if (it != actions_.end() && it->second) it->second();
}

}  // namespace engine
