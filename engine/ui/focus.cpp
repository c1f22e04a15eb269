// focus.cpp: which buttons focus can reach, the keys that move and press it, the ring, and the
// controls list that assistive technology mirrors.
#include "engine/ui/focus.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/ui_input.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {

namespace {

// Depth first, an object's own text before its children's, with one space between the pieces. An
// inactive object ends the walk for everything below it, so hidden captions stay out of the label.
void CollectTexts(const SceneObject& o, std::string& out) {
    if (!o.activeSelf()) return;
    if (const auto* text = o.GetComponent<UiText>(); text && !text->text.empty()) {
        if (!out.empty()) out += ' ';
        out += text->text;
    }
    for (const SceneObject* child : o.children()) CollectTexts(*child, out);
}

std::vector<int> IdsOf(const std::vector<Button*>& buttons) {
    std::vector<int> ids;
    for (const Button* b : buttons) ids.push_back(b->AccessId());
    return ids;
}

Button* FindById(const std::vector<Button*>& buttons, int id) {
    for (Button* b : buttons)
        if (b->AccessId() == id) return b;
    return nullptr;
}

}  // namespace

std::vector<Button*> UiFocus::Reachable() {
    std::vector<Button*> out;
    // One layout walk for every button's hit test; it lays the frames out afresh, so each box's
    // frame is this frame's.
    const std::vector<UiInput::Catcher> catchers = UiInput::Catchers();
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!b->enabled() || !b->interactable) continue;
        const auto* box = b->GetComponent<RectBox>();
        if (!box) continue;
        // Only the centre is tested: a button whose middle lies under another catching element is
        // left out even when its edges show. So is one where nothing catches the pointer, since a
        // null hit is below no object.
        SceneObject* hit = UiInput::TopAt(catchers, box->frame().Center());
        if (!box->frame().interactable || !IsSelfOrBelow(hit, b->gameObject())) continue;
        if (!box->frame().Contains(box->frame().Center())) continue;  // no area at all
        out.push_back(b);
    }
    // Rows first (a row is what lies within a few pixels of one height), then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
        const glm::vec2 pa = a->GetComponent<RectBox>()->frame().Center();
        const glm::vec2 pb = b->GetComponent<RectBox>()->frame().Center();
        if (std::fabs(pa.y - pb.y) > 4) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// The result is empty when the button has neither an accessible name nor an active text below it.
std::string UiFocus::LabelOf(const Button& button) {
    if (!button.accessibleName.empty()) return button.accessibleName;
    std::string out;
    CollectTexts(button.gameObject(), out);
    return out;
}

Button* UiFocus::focused() const {
    return focused_.get();
}

// Takes the button without asking whether it can be reached; the next Update moves an unreachable
// focus to the first reachable button, unless a pointer press clears it first.
void UiFocus::Focus(Button* button) {
    focused_ = button;
}

void UiFocus::Next(bool backward) {
    const std::vector<Button*> all = Reachable();
    if (all.empty()) {
        focused_.reset();
        return;
    }
    // A focus that is missing or out of reach is not found, so the walk starts at an end: the
    // first button going forward, the last going back. Otherwise adding n - 1 steps back without a
    // negative remainder: with 3 buttons, back from index 0 gives (0 + 2) % 3 = 2.
    const auto at = std::find(all.begin(), all.end(), focused_.get());
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    std::ptrdiff_t i = at == all.end() ? (backward ? n - 1 : 0)
                                       : ((at - all.begin()) + (backward ? n - 1 : 1)) % n;
    focused_ = all[static_cast<std::size_t>(i)];
}

void UiFocus::Update() {
    const bool wantsList = Accessibility::HasSink();
    const bool tab = Input::KeyDown(Key::Tab);
    const bool press =
        Input::KeyDown(Key::Enter) || Input::KeyDown(Key::Space) || Input::KeyDown(Key::PadA);
    const std::vector<int> presses = Accessibility::TakePressRequests();
    const std::vector<int> focusMoves = Accessibility::TakeFocusRequests();
    for (Key k : {Key::Tab, Key::Enter, Key::Space, Key::Left, Key::Right, Key::Up, Key::Down,
                  Key::PadA, Key::PadB, Key::PadLeft, Key::PadRight, Key::PadUp, Key::PadDown})
        if (Input::KeyDown(k)) keyboardMode_ = true;
    // Comes after the key loop, so when a key and the pointer go down in the same frame, keyboard
    // mode ends up off.
    if (Input::PointerDown()) {
        keyboardMode_ = false;
        focused_.reset();
    }
    if (!wantsList && !focused_ && !tab && !press && presses.empty() && focusMoves.empty() &&
        !keyboardMode_)
        return;

    std::vector<Button*> reachable = Reachable();
    const std::vector<int> ids = IdsOf(reachable);
    // A new layer: none of the buttons reachable before is reachable now, yet they still live
    // (a dialog covers them, or closed over them). A scene load replaces them all instead.
    const bool oldAlive = std::any_of(lastReachable_.begin(), lastReachable_.end(),
                                      [](const Ref<Button>& b) { return static_cast<bool>(b); });
    // Both sides need buttons: on the first run there is no earlier layer, and with nothing
    // reachable there is nowhere to send the focus. One button found in both lists is enough to
    // count as the same layer.
    const bool newLayer =
        oldAlive && !ids.empty() &&
        std::none_of(lastReachable_.begin(), lastReachable_.end(), [&](const Ref<Button>& b) {
            return b && std::find(ids.begin(), ids.end(), b->AccessId()) != ids.end();
        });
    lastReachable_.assign(reachable.begin(), reachable.end());

    Button* current = focused_.get();
    if (current && std::find(reachable.begin(), reachable.end(), current) == reachable.end())
        current = nullptr;
    // If focused_ is still set here, its button lives but is out of reach, so the focus falls to
    // the first reachable one in either mode. Without a focus, only a new layer in keyboard mode
    // brings one.
    if (!current && (focused_ || (newLayer && keyboardMode_)))
        current = reachable.empty() ? nullptr : reachable.front();
    focused_ = current;

    // The last request that names a reachable button wins, and a Tab in the same frame walks on
    // from there.
    for (int id : focusMoves)
        if (Button* b = FindById(reachable, id)) focused_ = b;
    const bool typing = (tab || press) && TypingInField();
    if (tab && !typing) Next(Input::KeyHeld(Key::Shift));

    if (wantsList) {
        std::vector<Accessibility::Control> controls;
        for (const Button* b : reachable) controls.push_back({b->AccessId(), LabelOf(*b)});
        // Sent after this frame's focus changes, so the list carries the final one; 0 means no
        // focus, which works because AccessId counts from 1.
        Accessibility::SetControls(controls, focused_ ? focused_->AccessId() : 0);
    }

    // Presses last: a click may open a dialog or load a scene, and nothing here is read after.
    for (int id : presses)
        if (Button* b = FindById(reachable, id)) b->Click();
    if (press && !typing && focused_) focused_->Click();
}

void UiFocus::Draw(const DrawContext&, DrawSink& list) const {
    const Button* b = focused_.get();
    if (!b || !b->gameObject().activeInHierarchy()) return;
    const auto* box = b->GetComponent<RectBox>();
    if (!box) return;
    const UiFrame& f = box->frame();
    // Sorting the corners keeps the ring outside the button under a negative scale, where Max lies
    // below Min.
    const glm::vec2 lo = glm::min(f.Min(), f.Max()), hi = glm::max(f.Min(), f.Max());
    const float w = ringWidth * f.scale.y, gap = ringGap * f.scale.y;
    // The ring's outer corners. A button spanning x 100 to 300 at scale 1, with the default width
    // and gap of 6, gives a.x = 88 and c.x = 312, a ring 224 wide.
    const glm::vec2 a = lo - gap - w, c = hi + gap + w;
    auto bar = [&](glm::vec2 center, glm::vec2 size) {
        DrawItem& item = list.overlay.Add();
        item.kind = DrawItem::Kind::Sprite;
        item.sortingOrder = sortingOrder;
        item.color = ringColor;
        item.position = center;
        item.size = size;
    };
    const float width = c.x - a.x, height = c.y - a.y;
    bar({(a.x + c.x) / 2, c.y - w / 2}, {width, w});
    bar({(a.x + c.x) / 2, a.y + w / 2}, {width, w});
    bar({a.x + w / 2, (a.y + c.y) / 2}, {w, height});
    bar({c.x - w / 2, (a.y + c.y) / 2}, {w, height});
}

}  // namespace engine
