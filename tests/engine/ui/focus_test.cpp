// focus_test.cpp: keyboard focus over the interface: Tab order and wrap, Enter and the pad's A,
// a dialog's dim taking the screen's buttons out of reach, the ring, and the controls list that
// assistive technology mirrors (with presses coming back from it).
#include "engine/ui/focus.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"

namespace {

using namespace engine;

// Drives keyboard focus on a headless engine and checks which button holds it, what gets pressed
// and what assistive technology is told. Add builds captioned buttons that count their clicks by
// name, Key plays a full key stroke over two frames, and Focused names the current button. A frame
// must run after objects or input change before the result is checked. The accessibility sink and
// its request queues are shared by the process, so SetUp empties them and TearDown removes the
// sink.
class FocusTest : public ::testing::Test {
  protected:
    HeadlessEngine h{{540, 960}};
    SceneObject* canvas = nullptr;
    UiFocus* focus = nullptr;
    std::map<std::string, int> clicks;

    void SetUp() override {
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        focus = &SceneObject::Create("Focus").AddComponent<UiFocus>();
        Accessibility::SetSink({});
        // Taking the requests empties the queue, so presses left by an earlier test do not reach
        // this one's buttons.
        Accessibility::TakePressRequests();
        Accessibility::TakeFocusRequests();
    }
    // The mirror test's sink captures its local variables by reference, and they are gone by the
    // time this runs.
    void TearDown() override { Accessibility::SetSink({}); }

    // A 200 × 100 button at `offset` from the centre, captioned with its name.
    Button& Add(const std::string& name, glm::vec2 offset, SceneObject* parent = nullptr) {
        SceneObject& o = SceneObject::Create(name, parent ? parent : canvas);
        o.AddComponent<RectBox>().Pin({0.5f, 0.5f}, {200, 100}, offset);
        o.AddComponent<UiImage>();
        // The caption also serves as the control's name for assistive technology when
        // accessibleName is not set.
        SceneObject& caption = SceneObject::Create("Caption", &o);
        caption.AddComponent<RectBox>().Stretch();
        caption.AddComponent<UiText>().text = name;
        auto& b = o.AddComponent<Button>();
        // The name is copied into the handler, which outlives the reference passed to Add.
        b.onClick.Subscribe([this, name] { ++clicks[name]; });
        return b;
    }
    // Shift goes down before the key and comes up after it, so the frame that sees the key also
    // sees Shift. The second frame sees the release, which lets the same key be pressed again.
    void Key(engine::Key key, bool shift = false) {
        if (shift) h.platform.KeyPress(engine::Key::Shift);
        h.platform.KeyPress(key);
        h.Step();
        h.platform.KeyRelease(key);
        if (shift) h.platform.KeyRelease(engine::Key::Shift);
        h.Step();
    }
    std::string Focused() const {
        return focus->focused() ? focus->focused()->gameObject().name() : "";
    }
};

TEST_F(FocusTest, TabWalksRowsTopDownThenLeftToRightAndWraps) {
    // Made out of reading order on purpose.
    Add("BottomRight", {150, -300});
    Add("Top", {0, 300});
    // Same height as BottomRight, so the two form one row and x decides: -150 comes before 150.
    Add("BottomLeft", {-150, -300});
    h.Step();
    EXPECT_EQ(Focused(), "") << "no focus before the first Tab";
    const char* forward[] = {"Top", "BottomLeft", "BottomRight", "Top"};
    for (const char* name : forward) {
        Key(Key::Tab);
        EXPECT_EQ(Focused(), name);
    }
    // Focus is back on Top, the first button, so one step back has to wrap to the last.
    Key(Key::Tab, true);
    EXPECT_EQ(Focused(), "BottomRight") << "Shift+Tab goes back, wrapping";
}

TEST_F(FocusTest, EnterSpaceAndPadAPressTheFocusedButtonOnly) {
    Add("One", {0, 200});
    Add("Two", {0, -200});
    h.Step();
    Key(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "nothing focused, nothing pressed";
    Key(Key::Tab);
    Key(Key::Tab);
    // The type is written engine::Key because the fixture's Key method hides the plain name;
    // before "::" only types and namespaces are looked up, so Key::Enter still works.
    for (engine::Key k : {Key::Enter, Key::Space, Key::PadA}) Key(k);
    EXPECT_EQ(clicks["Two"], 3);
    EXPECT_EQ(clicks["One"], 0);
}

TEST_F(FocusTest, ADimOverTheScreenMovesFocusIntoTheNewLayerAndBackWhenItGoes) {
    // 600 canvas units above the centre, far from the Ok button, so it is the stretched dim and
    // not the button that covers it.
    Add("Screen", {0, 600});
    SceneObject& dialog = SceneObject::Create("Dialog", canvas);
    dialog.AddComponent<RectBox>().Stretch();
    dialog.AddComponent<UiImage>();  // the dim: catches every press
    Add("Ok", {0, 0}, &dialog);
    dialog.SetActive(false);
    h.Step();
    Key(Key::Tab);
    ASSERT_EQ(Focused(), "Screen");

    dialog.SetActive(true);
    h.Step();
    // No Tab was pressed: one frame with the dialog active is enough to move the focus.
    EXPECT_EQ(Focused(), "Ok") << "the covered button is out of reach";
    Key(Key::Tab);
    EXPECT_EQ(Focused(), "Ok") << "Tab stays inside the dialog";
    Key(Key::Enter);
    EXPECT_EQ(clicks["Ok"], 1);
    EXPECT_EQ(clicks["Screen"], 0);

    dialog.SetActive(false);
    h.Step();
    // Focus returns to the button that had it before the dialog opened, again without a key.
    EXPECT_EQ(Focused(), "Screen");
}

TEST_F(FocusTest, ThePointerClearsFocusAndTheRingShowsOnlyWhileFocused) {
    Add("Only", {0, 0});
    h.Step();
    auto ringItems = [&] {
        int n = 0;
        for (const DrawItem& item : h.drawList().overlay)
            n += item.sortingOrder == focus->sortingOrder;
        return n;
    };
    EXPECT_EQ(ringItems(), 0);
    Key(Key::Tab);
    EXPECT_EQ(ringItems(), 4) << "four bars around the button";
    // A bare corner: the button covers only pixels 220..320 by 455..505, so a press that hits no
    // control clears the focus too.
    h.platform.Press({10, 10});
    h.Step();
    h.platform.Release();
    h.Step();
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(ringItems(), 0);
}

TEST_F(FocusTest, TheMirrorHearsTheReachableControlsAndItsPressesComeBack) {
    std::vector<Accessibility::Control> mirrored;
    // Starts at -1 so that the 0 expected below, meaning no focus, must have come from the sink.
    int mirroredFocus = -1, updates = 0;
    Accessibility::SetSink({nullptr, nullptr, [&](const auto& controls, int focused) {
                                mirrored = controls;
                                mirroredFocus = focused;
                                ++updates;
                            }});
    Button& icon = Add("Icon", {0, 200});
    icon.accessibleName = "Menu";
    Button& word = Add("Word", {0, -200});
    h.Frames(3);
    ASSERT_EQ(mirrored.size(), 2u);
    // The explicit name "Menu" wins over the caption "Icon"; the other button has none and is
    // known by its caption. The order is the Tab order, top first.
    EXPECT_EQ(mirrored[0], (Accessibility::Control{icon.AccessId(), "Menu"}));
    EXPECT_EQ(mirrored[1], (Accessibility::Control{word.AccessId(), "Word"}));
    EXPECT_EQ(mirroredFocus, 0);
    const int settled = updates;
    h.Frames(3);
    EXPECT_EQ(updates, settled) << "only changes reach the sink";

    // Requests wait in a queue until the next frame takes them, hence the step before the checks.
    Accessibility::RequestFocus(word.AccessId());
    h.Step();
    EXPECT_EQ(Focused(), "Word");
    EXPECT_EQ(mirroredFocus, word.AccessId());
    Accessibility::RequestPress(icon.AccessId());
    Accessibility::RequestPress(9999);  // a control that is gone: ignored
    h.Step();
    // The press goes to the control named by its id, although the focus is on Word.
    EXPECT_EQ(clicks["Icon"], 1);
    EXPECT_EQ(clicks["Word"], 0);
}

}  // namespace
