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

// Drives UiFocus through a headless engine, with scripted keys and pointer presses going in and
// focus, click counts, overlay items and accessibility reports coming out. Each test lays out
// buttons with Add, steps a frame so that they exist on screen, then sends input and steps again
// before it checks anything. Clicks land in one map keyed by button name. The accessibility sink
// and request queues are static and outlive a test, so set-up and tear-down reset them.
class FocusTest : public ::testing::Test {
  protected:
    HeadlessEngine h_{{540, 960}};
    SceneObject* canvas_ = nullptr;
    UiFocus* focus_ = nullptr;
    // Reading a name with [] inserts a zero, so a button that was never pressed compares equal to
    // 0.
    std::map<std::string, int> clicks_;

    void SetUp() override {
        canvas_ = &SceneObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        focus_ = &SceneObject::Create("Focus").AddComponent<UiFocus>();
        Accessibility::SetSink({});
        // Taking the requests empties the queues; the results are dropped so that none left by an
        // earlier test acts here.
        Accessibility::TakePressRequests();
        Accessibility::TakeFocusRequests();
    }
    // A sink may capture a test's locals by reference, so it must not survive into the next test.
    void TearDown() override { Accessibility::SetSink({}); }

    // A 200 × 100 button at `offset` from the centre, captioned with its name.
    Button& Add(const std::string& name, glm::vec2 offset, SceneObject* parent = nullptr) {
        SceneObject& o = SceneObject::Create(name, parent ? parent : canvas_);
        o.AddComponent<RectBox>().Pin({0.5f, 0.5f}, {200, 100}, offset);
        o.AddComponent<UiImage>();
        // The caption gives the button its accessible name when accessibleName is not set, as the
        // mirror test checks with "Word".
        SceneObject& caption = SceneObject::Create("Caption", &o);
        caption.AddComponent<RectBox>().Stretch();
        caption.AddComponent<UiText>().text = name;
        auto& b = o.AddComponent<Button>();
        b.onClick.Subscribe([this, name] { ++clicks_[name]; });
        return b;
    }
    // One full keystroke over two frames: down, step, up, step, so a repeated call is a new press.
    // Shift goes down first and is still held in the frame that sees the key. This method hides
    // the enum of the same name, hence engine::Key wherever the type itself is written.
    void Key(engine::Key key, bool shift = false) {
        if (shift) h_.platform.KeyPress(engine::Key::Shift);
        h_.platform.KeyPress(key);
        h_.Step();
        h_.platform.KeyRelease(key);
        if (shift) h_.platform.KeyRelease(engine::Key::Shift);
        h_.Step();
    }
    std::string Focused() const {
        return focus_->focused() ? focus_->focused()->gameObject().name() : "";
    }
};

TEST_F(FocusTest, TabWalksRowsTopDownThenLeftToRightAndWraps) {
    // Made out of reading order on purpose.
    Add("BottomRight", {150, -300});
    Add("Top", {0, 300});
    Add("BottomLeft", {-150, -300});
    h_.Step();
    EXPECT_EQ(Focused(), "") << "no focus before the first Tab";
    // Y grows upwards, so Top at 300 comes first; the other two share y = -300 and go by x, -150
    // before 150. The fourth Tab wraps.
    const char* forward[] = {"Top", "BottomLeft", "BottomRight", "Top"};
    for (const char* name : forward) {
        Key(Key::Tab);
        EXPECT_EQ(Focused(), name);
    }
    Key(Key::Tab, true);
    EXPECT_EQ(Focused(), "BottomRight") << "Shift+Tab goes back, wrapping";
}

TEST_F(FocusTest, EnterSpaceAndPadAPressTheFocusedButtonOnly) {
    Add("One", {0, 200});
    Add("Two", {0, -200});
    h_.Step();
    Key(Key::Enter);
    EXPECT_TRUE(clicks_.empty()) << "nothing focused, nothing pressed";
    // Two Tabs pass One and land on Two, so a press that ignored focus would show up in One's
    // count.
    Key(Key::Tab);
    Key(Key::Tab);
    for (engine::Key k : {Key::Enter, Key::Space, Key::PadA}) Key(k);
    EXPECT_EQ(clicks_["Two"], 3);
    EXPECT_EQ(clicks_["One"], 0);
}

TEST_F(FocusTest, ADimOverTheScreenMovesFocusIntoTheNewLayerAndBackWhenItGoes) {
    Add("Screen", {0, 600});
    SceneObject& dialog = SceneObject::Create("Dialog", canvas_);
    dialog.AddComponent<RectBox>().Stretch();
    dialog.AddComponent<UiImage>();  // the dim: catches every press
    Add("Ok", {0, 0}, &dialog);
    // Hidden before the first frame, so the first Tab can only reach Screen.
    dialog.SetActive(false);
    h_.Step();
    Key(Key::Tab);
    ASSERT_EQ(Focused(), "Screen");

    dialog.SetActive(true);
    // A frame alone moves the focus; no key is sent.
    h_.Step();
    EXPECT_EQ(Focused(), "Ok") << "the covered button is out of reach";
    Key(Key::Tab);
    EXPECT_EQ(Focused(), "Ok") << "Tab stays inside the dialog";
    Key(Key::Enter);
    EXPECT_EQ(clicks_["Ok"], 1);
    EXPECT_EQ(clicks_["Screen"], 0);

    dialog.SetActive(false);
    h_.Step();
    EXPECT_EQ(Focused(), "Screen");
}

TEST_F(FocusTest, ThePointerClearsFocusAndTheRingShowsOnlyWhileFocused) {
    Add("Only", {0, 0});
    h_.Step();
    // Counts overlay items by the ring's sorting order; the zero before the first Tab shows that
    // the button's own items don't share it.
    auto ringItems = [&] {
        int n = 0;
        for (const DrawItem& item : h_.drawList().overlay)
            n += item.sortingOrder == focus_->sortingOrder;
        return n;
    };
    EXPECT_EQ(ringItems(), 0);
    Key(Key::Tab);
    EXPECT_EQ(ringItems(), 4) << "four bars around the button";
    // Far from the button, which covers about 220..320 × 455..505 in pixels, so focus clears even
    // when the press hits no control.
    h_.platform.Press({10, 10});
    h_.Step();
    h_.platform.Release();
    h_.Step();
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(ringItems(), 0);
}

TEST_F(FocusTest, TheMirrorHearsTheReachableControlsAndItsPressesComeBack) {
    std::vector<Accessibility::Control> mirrored;
    // Starts at -1 so that the later 0, meaning nothing focused, must have come from the sink.
    int mirroredFocus = -1, updates = 0;
    Accessibility::SetSink({nullptr, nullptr, [&](const auto& controls, int focused) {
                                mirrored = controls;
                                mirroredFocus = focused;
                                ++updates;
                            }});
    Button& icon = Add("Icon", {0, 200});
    icon.accessibleName = "Menu";
    Button& word = Add("Word", {0, -200});
    h_.Frames(3);
    ASSERT_EQ(mirrored.size(), 2u);
    EXPECT_EQ(mirrored[0], (Accessibility::Control{icon.AccessId(), "Menu"}));
    EXPECT_EQ(mirrored[1], (Accessibility::Control{word.AccessId(), "Word"}));
    EXPECT_EQ(mirroredFocus, 0);
    const int settled = updates;
    h_.Frames(3);
    EXPECT_EQ(updates, settled) << "only changes reach the sink";

    Accessibility::RequestFocus(word.AccessId());
    h_.Step();
    EXPECT_EQ(Focused(), "Word");
    EXPECT_EQ(mirroredFocus, word.AccessId());
    // Focus is on Word here, so a click on Icon proves that the request goes by id and not by
    // focus.
    Accessibility::RequestPress(icon.AccessId());
    Accessibility::RequestPress(9999);  // a control that is gone: ignored
    h_.Step();
    EXPECT_EQ(clicks_["Icon"], 1);
    EXPECT_EQ(clicks_["Word"], 0);
}

}  // namespace
