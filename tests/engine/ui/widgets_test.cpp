// widgets_test.cpp: the screen-space interface on the headless engine: layout against the
// fitted reference resolution, group opacity in the overlay, clicks from scripted pointers,
// the pointer-over-interface query, text fitting, the text field with typing and pasting, and
// animator triggers.
#include "engine/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/pasted_text.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/ui_input.hpp"

namespace {

using namespace engine;

// A 540 × 960 screen shows the 1080 × 1920 layout at half size.
class UiTest : public ::testing::Test {
  protected:
    HeadlessEngine h_{{540, 960}};
    SceneObject* canvas_ = nullptr;

    void SetUp() override {
        canvas_ = &SceneObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    SceneObject& Element(const char* name, SceneObject* parent, glm::vec2 anchor, glm::vec2 size,
                         glm::vec2 offset = {0, 0}) {
        SceneObject& o = SceneObject::Create(name, parent ? parent : canvas_);
        o.AddComponent<RectBox>().Pin(anchor, size, offset);
        return o;
    }
    // A 200 × 100 button (canvas units) at the screen's centre: pixels 220..320 × 455..505.
    Button& CentreButton(int& clicks) {
        SceneObject& o = Element("Button", nullptr, {0.5f, 0.5f}, {200, 100});
        o.AddComponent<UiImage>();
        auto& b = o.AddComponent<Button>();
        b.onClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }
    void Tap(glm::vec2 down, glm::vec2 up) {
        h_.platform.Press(down);
        h_.Step();
        h_.platform.Release(up);
        h_.Step();
    }
};

TEST_F(UiTest, AnchorsPivotAndScaleFollowTheFittedCanvas) {
    SceneObject& corner = Element("Corner", nullptr, {1, 1}, {100, 50}, {-20, -10});
    corner.AddComponent<UiImage>();
    SceneObject& child = Element("Child", &corner, {0, 0}, {20, 20});
    child.GetComponent<RectBox>()->pivot = {0, 0};
    child.AddComponent<UiImage>().color = {1, 0, 0, 1};
    corner.SetLocalScale({2, 2, 1});
    h_.Step();
    const auto& items = h_.drawList().overlay;
    ASSERT_EQ(items.size(), 2u);
    // Pivot at the top-right corner: scaled twice, the box grows down and left from
    // (540 - 10, 960 - 5) in pixels.
    EXPECT_FLOAT_EQ(items[0].size.x, 100);
    EXPECT_FLOAT_EQ(items[0].size.y, 50);
    EXPECT_FLOAT_EQ(items[0].position.x, 530 - 50);
    EXPECT_FLOAT_EQ(items[0].position.y, 955 - 25);
    // The child sits at its parent's bottom-left corner and is scaled with it.
    EXPECT_FLOAT_EQ(items[1].size.x, 20);
    EXPECT_FLOAT_EQ(items[1].position.x, 430 + 10);
    EXPECT_FLOAT_EQ(items[1].position.y, 905 + 10);
}

TEST_F(UiTest, NestedCanvasGroupsMultiplyIntoTheOverlayColour) {
    SceneObject& outer = Element("Outer", nullptr, {0.5f, 0.5f}, {400, 400});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    outer.AddComponent<UiImage>().color = {1, 1, 1, 1};
    SceneObject& inner = Element("Inner", &outer, {0.5f, 0.5f}, {100, 100});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.AddComponent<UiImage>().color = {0.2f, 0.4f, 0.6f, 0.8f};
    auto& text = Element("Text", &inner, {0.5f, 0.5f}, {100, 50}).AddComponent<UiText>();
    text.text = "Hi";
    h_.Step();
    const auto& items = h_.drawList().overlay;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(items[1].color.g, 0.4f);
    EXPECT_EQ(items[2].kind, DrawItem::Kind::Text);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.25f);

    inner.SetActive(false);
    h_.Step();
    EXPECT_EQ(h_.drawList().overlay.size(), 1u);
}

TEST_F(UiTest, AClickIsAPressAndAReleaseBothOnTheButton) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", {270, 480}, {300, 490}, 1},
        {"press inside, release outside", {270, 480}, {270, 600}, 0},
        {"press outside, release inside", {270, 600}, {270, 480}, 0},
        {"on the edge, still inside", {221, 456}, {319, 504}, 1},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        Button& b = CentreButton(clicks);
        Tap(c.down, c.up);
        h_.Frames(2);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        Destroy(b.gameObject());
        h_.Step();
    }
}

TEST_F(UiTest, HeldButtonDarkensAndShrinksOnlyWhileThePointerIsOnIt) {
    int clicks = 0;
    Button& b = CentreButton(clicks);
    auto* image = b.GetComponent<UiImage>();
    h_.platform.Press({270, 480});
    h_.Step();
    EXPECT_TRUE(b.IsPressed());
    EXPECT_LT(image->feedbackTint, 1);
    EXPECT_LT(b.GetComponent<RectBox>()->feedbackScale, 1);
    h_.platform.MoveTo({270, 700});
    h_.Step();
    EXPECT_FLOAT_EQ(image->feedbackTint, 1);
    h_.platform.Release();
    h_.Step();
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, PanelAboveTakesThePressAndAClickThroughGroupDoesNot) {
    int clicks = 0;
    CentreButton(clicks);
    SceneObject& cover = Element("Cover", nullptr, {0.5f, 0.5f}, {600, 600});
    cover.AddComponent<UiImage>();
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 0);

    cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InterfaceOwnsAPressThatBeganOnIt) {
    int clicks = 0;
    CentreButton(clicks);
    struct Probe : Component {
        std::vector<bool> seen;
        void Update() override {
            if (Input::PointerDown() || Input::PointerHeld() || Input::PointerUp())
                seen.push_back(UiInput::PointerOverUi());
        }
    };
    auto& probe = SceneObject::Create("Probe").AddComponent<Probe>();
    h_.Step();
    // Down on the button, dragged off it, released: every frame of the press is the interface's.
    h_.platform.Press({270, 480});
    h_.Step();
    h_.platform.MoveTo({270, 100});
    h_.Step();
    h_.platform.Release();
    h_.Step();
    // A press on empty screen is the board's.
    h_.platform.Press({270, 100});
    h_.Step();
    h_.platform.Release();
    h_.Step();
    EXPECT_EQ(probe.seen, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(UiInput::Raycast({270, 480}), FindObject("Button"));
    EXPECT_EQ(UiInput::Raycast({10, 10}), nullptr);
}

TEST_F(UiTest, HigherCanvasIsHitFirstAndDrawsLater) {
    int low = 0, high = 0;
    CentreButton(low);
    SceneObject& top = SceneObject::Create("Top");
    top.AddComponent<Canvas>().sortOrder = 5;
    SceneObject& o = SceneObject::Create("TopButton", &top);
    o.AddComponent<RectBox>().Pin({0.5f, 0.5f}, {100, 100});
    o.AddComponent<UiImage>().color = {0, 1, 0, 1};
    o.AddComponent<Button>().onClick.Subscribe([&high] { ++high; });
    // Created first but sorted lower.
    canvas_->GetComponent<Canvas>()->sortOrder = 1;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
    ASSERT_EQ(h_.drawList().overlay.size(), 2u);
    EXPECT_EQ(h_.drawList().overlay.back().color, glm::vec4(0, 1, 0, 1));
}

// One layout walk answers many points as a hit test per point would: the top element that
// catches the pointer, over canvases in their order, through panels, groups that let presses
// through, and places nothing catches.
TEST_F(UiTest, CatchersAnswerEveryPointAsARaycastDoes) {
    int clicks = 0;
    CentreButton(clicks);
    SceneObject& panel = Element("Panel", nullptr, {0.25f, 0.25f}, {300, 300});
    panel.AddComponent<UiImage>();
    SceneObject& through = Element("Through", nullptr, {0.75f, 0.75f}, {300, 300});
    through.AddComponent<CanvasGroup>().blocksRaycasts = false;
    through.AddComponent<UiImage>();
    SceneObject& top = SceneObject::Create("Top");
    top.AddComponent<Canvas>().sortOrder = 5;
    SceneObject& cover = SceneObject::Create("Cover", &top);
    cover.AddComponent<RectBox>().Pin({0.5f, 0.5f}, {100, 100});
    cover.AddComponent<UiImage>();
    h_.Step();
    const std::vector<UiInput::Catcher> catchers = UiInput::Catchers();
    for (float x = 0; x <= 540; x += 15)
        for (float y = 0; y <= 960; y += 15)
            ASSERT_EQ(UiInput::TopAt(catchers, {x, y}), UiInput::Raycast({x, y}))
                << "at " << x << ", " << y;
    EXPECT_EQ(UiInput::TopAt(catchers, {270, 480}), &cover);
    EXPECT_EQ(UiInput::TopAt(catchers, {135, 240}), &panel);
    EXPECT_EQ(UiInput::TopAt(catchers, {405, 720}), nullptr);
}

TEST_F(UiTest, LayoutGroupStacksChildrenWithSpacing) {
    SceneObject& column = Element("Column", nullptr, {0.5f, 0.5f}, {400, 1000});
    auto& layout = column.AddComponent<LayoutGroup>();
    layout.spacing = 20;
    layout.paddingTop = 10;
    for (const char* name : {"A", "B", "C"})
        Element(name, &column, {0, 0}, {50, 100}).AddComponent<UiImage>();
    FindObject("B")->SetActive(false);  // hidden children take no room
    h_.Step();
    const auto& items = h_.drawList().overlay;
    ASSERT_EQ(items.size(), 2u);
    // Column top at 480 + 250 px; A's centre 5 px + 25 px below it, C 60 px lower again.
    EXPECT_FLOAT_EQ(items[0].position.y, 730 - 5 - 25);
    EXPECT_FLOAT_EQ(items[1].position.y, 730 - 5 - 50 - 10 - 25);
    EXPECT_FLOAT_EQ(items[0].size.x, 200);  // sized across to the column
    EXPECT_FLOAT_EQ(items[0].position.x, 270);

    layout.axis = LayoutGroup::Axis::Horizontal;
    layout.expandMainSize = true;
    layout.controlCrossSize = false;
    layout.paddingTop = 0;
    h_.Step();
    EXPECT_FLOAT_EQ(h_.drawList().overlay[0].size.x, (400 - 20) / 2 / 2.0f);
}

TEST(UiTextFit, LongTextWrapsAndShrinksIntoItsBox) {
    UiText label;
    label.fontSize = 60;
    label.minFontSize = 10;
    label.text = "Short";
    auto fit = label.Fit({400, 100});
    EXPECT_EQ(fit.lines.size(), 1u);
    EXPECT_FLOAT_EQ(fit.fontSize, 60);

    label.text =
        "A considerably longer sentence that cannot possibly stay on a single line of this box";
    fit = label.Fit({400, 200});
    EXPECT_GT(fit.lines.size(), 1u);
    EXPECT_LT(fit.fontSize, 60);
    EXPECT_GE(fit.fontSize, 10);
    for (const auto& line : fit.lines)
        EXPECT_LE(EstimateTextWidth(line, fit.fontSize), 400) << line;
    EXPECT_LE(static_cast<float>(fit.lines.size()) * fit.fontSize * kUiLineHeight, 200);

    // Cyrillic counts characters, not bytes.
    EXPECT_NEAR(EstimateTextWidth("Ж", 50), EstimateTextWidth("W", 50), 1e-3);
}

// A drawn text follows every change of what its fit is made from, frame after frame, as a
// fresh fit of the same text in the same box gives it.
TEST_F(UiTest, DrawnTextFollowsChangesOfTextBoxSizeAndWrap) {
    SceneObject& o = Element("Text", nullptr, {0.5f, 0.5f}, {300, 100});
    auto& label = o.AddComponent<UiText>();
    label.text = "a few words to fit";
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { label.text = "other words, rather more of them, to fit into the box"; },
        [&] {
            o.GetComponent<RectBox>()->sizeDelta = {120, 300};
        },
        [&] { label.fontSize = 30; },
        [&] { label.minFontSize = 40; },
        [&] { label.wrap = false; },
        [&] { label.text = "short"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        h_.Step();
        const UiText::Fitted fit = label.Fit(glm::abs(o.GetComponent<RectBox>()->frame().size));
        std::string lines;
        for (std::size_t k = 0; k < fit.lines.size(); ++k) lines += (k ? "\n" : "") + fit.lines[k];
        const auto& items = h_.drawList().overlay;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].text, lines) << "change " << i;
        EXPECT_FLOAT_EQ(items[0].fontSize, fit.fontSize * 0.5f) << "change " << i;
    }
}

TEST_F(UiTest, TextFieldTakesTypingWhileFocused) {
    SceneObject& o = Element("Field", nullptr, {0.5f, 0.5f}, {600, 100});
    auto& field = o.AddComponent<TextInput>();
    field.maxLength = 5;
    std::string submitted;
    field.onSubmit.Subscribe([&submitted](const std::string& s) { submitted = s; });
    h_.platform.TypeText(U"ignored");
    h_.Step();
    EXPECT_EQ(field.text, "");

    Tap({270, 480}, {270, 480});
    EXPECT_TRUE(field.focused);
    h_.platform.TypeText(U"Ab\u00e9\u0416xyz");  // two of them over the limit
    h_.Step();
    EXPECT_EQ(field.text, "Ab\u00e9\u0416x");
    h_.platform.KeyPress(Key::Backspace);
    h_.Step();
    h_.platform.KeyRelease(Key::Backspace);
    h_.platform.KeyPress(Key::Backspace);
    h_.Step();
    EXPECT_EQ(field.text, "Ab\u00e9");  // whole characters go, not bytes
    h_.platform.KeyPress(Key::Enter);
    h_.Step();
    EXPECT_EQ(submitted, "Ab\u00e9");
    EXPECT_FALSE(field.focused);
}

TEST_F(UiTest, PasteGoesInAtTheCaretOfTheFocusedFieldOnly) {
    SceneObject& o = Element("Field", nullptr, {0.5f, 0.5f}, {600, 100});
    auto& field = o.AddComponent<TextInput>();
    field.maxLength = 8;
    int changes = 0;
    field.onChanged.Subscribe([&changes](const std::string&) { ++changes; });
    h_.platform.Paste("ignored");
    h_.Step();
    EXPECT_EQ(field.text, "");

    Tap({270, 480}, {270, 480});
    h_.platform.TypeText(U"ab");
    h_.Step();
    changes = 0;
    // A copied line keeps its line break and tab; the field takes neither.
    h_.platform.Paste("c\u00e9\tx\r\n");
    h_.Step();
    EXPECT_EQ(field.text, "abc\u00e9x");
    EXPECT_EQ(changes, 1);
    h_.platform.TypeText(U"y");
    h_.Step();
    EXPECT_EQ(field.text, "abc\u00e9xy");  // typing goes on after the pasted text
    h_.platform.Paste("\u0416\u0416\u0416\u0416");
    h_.Step();
    EXPECT_EQ(field.text, "abc\u00e9xy\u0416\u0416");  // cut at maxLength characters
}

TEST(PastedText, OneTextEventPerCharacterWithoutControlsOrBrokenBytes) {
    std::vector<InputEvent> events;
    AppendPastedText("A\u00e9\u20ac\U0001F600\x80\xC3(\x1b\x7f\u2028\xED\xA0\x80\xC0\xAFz", events);
    std::u32string got;
    for (const InputEvent& e : events) {
        EXPECT_EQ(e.type, InputEvent::Type::Text);
        got.push_back(e.codepoint);
    }
    // A stray continuation byte, a cut sequence, ESC, DEL, a line separator, an encoded
    // surrogate and an overlong "/" are dropped; the "(" after the cut lead byte stays.
    EXPECT_EQ(got, U"A\u00e9\u20ac\U0001F600(z");
}

TEST_F(UiTest, AnimatorTriggerPlaysItsAction) {
    auto& animator = SceneObject::Create("Animated").AddComponent<Animator>();
    int shows = 0;
    animator.Register("Show", [&shows] { ++shows; });
    animator.SetTrigger("Show");
    animator.SetTrigger("Show");
    animator.SetTrigger("Hide");  // nothing registered: counted only
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(animator.TriggerCount("Show"), 2);
    EXPECT_EQ(animator.TriggerCount("Hide"), 1);
    animator.gameObject().SetActive(false);
    animator.SetTrigger("Show");
    EXPECT_EQ(shows, 2);
}

}  // namespace
