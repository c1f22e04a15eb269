// debug_panel_test.cpp: the debug screen in the play scene: whether it is there, the order and
// contents of a panel's rows, the level stepper's limits and the wipe of stored preferences.
#include "game/debug/debug_panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/services/preferences.hpp"
#include "game/data/player_data.hpp"
#include "game/debug/debug.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/loading_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace inkworm {
namespace {

// The screen exists only in developer builds; a release build checks that it is absent.
#ifdef INKWORM_DEBUG_BUILD
// What a row shows, left to right: each element's label or input text.
std::vector<std::string> Contents(const engine::SceneObject& row) {
    // An input is looked for before a label, so a child holding both shows as an input. Brackets
    // mark input text: "[abc]" is editable, "abc" is a label. A child with neither adds nothing,
    // which shifts the indexes after it.
    std::vector<std::string> out;
    for (engine::SceneObject* child : row.children()) {
        if (auto* input = child->GetComponentInChildren<engine::TextInput>(true))
            out.push_back("[" + input->text + "]");
        else if (auto* label = child->GetComponentInChildren<engine::UiText>(true))
            out.push_back(label->text);
    }
    return out;
}

// Child names in order, without those already marked for destruction, so rows on their way out are
// not counted beside their replacements.
std::vector<std::string> Names(const engine::SceneObject& content) {
    std::vector<std::string> out;
    for (engine::SceneObject* child : content.children())
        if (!child->IsDestroying()) out.push_back(child->name());
    return out;
}

// Depth-first search below `under`, which is not itself tested. The button must sit on the same
// object that has the text on or beneath it. The first match wins, so for labels that repeat, such
// as "+", callers pass a single row. Returns null when nothing matches.
engine::Button* ButtonLabelled(const engine::SceneObject& under, const std::string& label) {
    for (engine::SceneObject* child : under.children()) {
        if (child->IsDestroying()) continue;
        auto* b = child->GetComponent<engine::Button>();
        auto* t = child->GetComponentInChildren<engine::UiText>(true);
        if (b && t && t->text == label) return b;
        if (auto* deeper = ButtonLabelled(*child, label)) return deeper;
    }
    return nullptr;
}

// The accessors look the screen up afresh on every call instead of keeping pointers, so they still
// hold after a test reloads the scene.
class DebugPanelTest : public flow_test::FlowTest {
  protected:
    void LoadPlayScene() {
        SceneController::LoadScene("PlayScene");
        h_.Step();
        h_.Step();
    }
    // Null when the scene has no debug screen. panel() and content() dereference the result
    // unchecked, so they may be used only after a load that kept the screen.
    Debug* debug() { return engine::FindObjectOfType<Debug>(true); }
    DebugPanel& panel() { return *debug()->mDifferentPanel; }
    engine::SceneObject& content() { return *panel().mContent; }
    // Rows are named after their position, so several can share one name; tests with such rows
    // pick them by child index instead.
    engine::SceneObject* Row(const std::string& name) { return content().FindChild(name); }
    void OpenPanel() {
        debug()->Open();
        h_.Step();  // the old rows go, the new ones fill in
        h_.Step();
    }
};

TEST_F(DebugPanelTest, TheScreenStaysOnlyWhereTheBootComponentAllowsIt) {
    struct Case {
        const char* boot;  // no boot component, or one with the debug switch on or off
        bool kept;
    };
    for (Case c : {Case{"none", true}, Case{"debug", true}, Case{"release", false}}) {
        engine::SceneObject* boot = nullptr;
        if (std::string(c.boot) != "none") {
            engine::BuildScope scope;
            boot = &engine::SceneObject::Create("Boot");
            auto& loading = boot->AddComponent<LoadingController>();
            loading.firstScene = "";
            loading.isDebugBuild = std::string(c.boot) == "debug";
        }
        // The boot object has to exist before this call, because whether the screen stays is
        // already decided when the load returns.
        LoadPlayScene();
        Debug* d = debug();
        EXPECT_EQ(d != nullptr, c.kept) << c.boot;
        EXPECT_EQ(engine::FindObject("DebugOpenButton") != nullptr, c.kept) << c.boot;
        if (d) {
            EXPECT_FALSE(d->debugScreen->activeSelf()) << c.boot;  // hidden until opened
        }
        // Each case removes its own boot object and steps once, so that the next load does not
        // find the switch of the case before.
        engine::Destroy(boot);
        h_.Step();
    }
}

TEST_F(DebugPanelTest, OpeningShowsTheLevelStepperAndF1OpensItToo) {
    PlayerData::SetLevelNumber(12);
    LoadPlayScene();
    EXPECT_FALSE(debug()->debugScreen->activeSelf());
    // The key is held across a whole step before its release, so that a frame sees it down.
    h_.platform.KeyPress(engine::Key::F1);
    h_.Step();
    h_.platform.KeyRelease(engine::Key::F1);
    h_.Step();
    EXPECT_TRUE(debug()->debugScreen->activeSelf());
    EXPECT_EQ(panel().mTitle->text, "Different");
    EXPECT_EQ(Names(content()), std::vector<std::string>{"Row0"});
    EXPECT_EQ(Contents(*Row("Row0")), (std::vector<std::string>{"L number", "12", "+", "-"}));

    // Opened again: one fresh row, not two.
    OpenPanel();
    EXPECT_EQ(Names(content()), std::vector<std::string>{"Row0"});
}

TEST_F(DebugPanelTest, TheLevelStepperStaysBetweenOneAndOneHundredThousand) {
    struct Case {
        int stored;
        const char* press;
        int expected;
    };
    // The last two cases start outside the limits. 250000 with "-" must land on 100000, not
    // 249999, and 2147483647 with "+" must not overflow an int on its way to the upper limit.
    const Case cases[] = {
        {5, "+", 6},          {5, "-", 4}, {1, "-", 1},           {100000, "+", 100000},
        {99999, "+", 100000}, {2, "-", 1}, {250000, "-", 100000}, {2147483647, "+", 100000}};
    LoadPlayScene();
    for (const Case& c : cases) {
        PlayerData::SetLevelNumber(c.stored);
        OpenPanel();
        // Looked up again in each round, since opening the panel replaces its rows and a button
        // from the round before belongs to an old one.
        engine::Button* b = ButtonLabelled(*Row("Row0"), c.press);
        ASSERT_NE(b, nullptr);
        b->Click();
        EXPECT_EQ(PlayerData::LevelNumber(), c.expected) << c.stored << " " << c.press;
        // Element 1 is the value, after the title. It is read with no step in between, so the
        // click itself has to refresh the text.
        EXPECT_EQ(Contents(*Row("Row0"))[1], std::to_string(c.expected)) << c.stored;
    }
}

TEST_F(DebugPanelTest, RowsComeByPositionThenKindWithSpacingLinesWhereReached) {
    LoadPlayScene();
    std::vector<std::string> clicks;
    Panel p;
    p.name = "Order";
    // Each kind has its own list, so the order within one position is the panel's choice: buttons,
    // int, float, text, choice. Here they are filled in the opposite order, and position 3 is
    // given before position 1.
    p.chooseValueRows.push_back({0, "choice", [] { return std::string("red"); }, nullptr});
    p.editStringValueRows.push_back({0, "text", [] { return std::string("abc"); }, nullptr});
    p.editFloatValueRows.push_back({0, "float", [] { return 0.5f; }, nullptr});
    p.editIntValueRows.push_back({0, "int", [] { return 3; }, nullptr});
    p.buttonsRows.push_back({0, {{"a", [&] { clicks.push_back("a"); }}, {"b", nullptr}}});
    p.editIntValueRows.push_back({3, "late", [] { return 1; }, nullptr});
    p.buttonsRows.push_back({1, {{"c", nullptr}}});
    // A negative position gets no row: "nowhere" is missing from the names expected below.
    p.editIntValueRows.push_back({-1, "nowhere", [] { return 0; }, nullptr});
    p.delimiters = {0, 2, 3, 9};  // 2 has no row but is passed; 9 is never reached

    // Clear drops the rows already there before Init adds this panel's. The two steps after it do
    // the same work as in OpenPanel.
    panel().Clear();
    panel().Init(p, debug()->mButton, debug()->mText, debug()->inputField);
    EXPECT_EQ(panel().mTitle->text, "Order");
    h_.Step();
    h_.Step();
    EXPECT_EQ(Names(content()),
              (std::vector<std::string>{"Row0", "Row0", "Row0", "Row0", "Row0", "Delimiter", "Row1",
                                        "Delimiter", "Row3", "Delimiter"}));
    std::vector<std::vector<std::string>> rows;
    // Unlike Names, this walk does not skip children being destroyed; it relies on the steps above
    // having removed them. The size check then keeps the indexing below in range.
    for (engine::SceneObject* child : content().children())
        if (child->name() != "Delimiter") rows.push_back(Contents(*child));
    using V = std::vector<std::string>;
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (V{"a", "b"}));
    EXPECT_EQ(rows[1], (V{"int", "3", "+", "-"}));
    EXPECT_EQ(rows[2], (V{"float", "0.5", "+", "-"}));
    EXPECT_EQ(rows[3], (V{"text", "[abc]", "Save"}));
    EXPECT_EQ(rows[4], (V{"choice", "red", "<", ">"}));
    EXPECT_EQ(rows[5], (V{"c"}));
    EXPECT_EQ(rows[6], (V{"late", "1", "+", "-"}));

    // Buttons without an action, and value rows without an adder, are pressed safely.
    ButtonLabelled(*content().GetChild(0), "a")->Click();
    ButtonLabelled(*content().GetChild(0), "b")->Click();
    ButtonLabelled(*content().GetChild(1), "+")->Click();
    EXPECT_EQ(clicks, V{"a"});
}

TEST(DebugPanelValueText, NumbersShowEveryDigitWithAPoint) {
    struct Case {
        std::string shown;
        std::string expected;
    };
    // Default stream formatting keeps six significant digits and would give 0.123457 and
    // 1.23457e+06, while std::to_string would pad 0.5 to 0.500000. The expected texts rule out
    // both.
    const Case cases[] = {
        {DebugPanel::ValueText(0.5f), "0.5"},
        {DebugPanel::ValueText(0.1234567f), "0.1234567"},
        {DebugPanel::ValueText(1234567.0f), "1234567"},
        {DebugPanel::ValueText(-2.25f), "-2.25"},
        {DebugPanel::ValueText(100000), "100000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST_F(DebugPanelTest, TextAndChoiceRowsHandTheirValuesOn) {
    LoadPlayScene();
    // The row actions capture these locals by reference, so every click must happen while they are
    // in scope.
    std::string saved;
    int choice = 0;
    const std::vector<std::string> names = {"zero", "one", "two"};
    Panel p;
    p.editStringValueRows.push_back(
        {0, "name", [] { return std::string("old"); }, [&](const std::string& s) { saved = s; }});
    // The choice may go below zero, and % keeps the sign in C++: for -1, -1 % 3 is -1, adding 3
    // gives 2, and 2 % 3 picks "two".
    p.chooseValueRows.push_back(
        {1, "pick", [&] { return names[(choice % 3 + 3) % 3]; }, [&](int d) { choice += d; }});
    panel().Clear();
    panel().Init(p, debug()->mButton, debug()->mText, debug()->inputField);
    h_.Step();
    h_.Step();
    engine::SceneObject& text = *content().GetChild(0);
    // The getter goes on returning "old", so the saved value can only come from the input's
    // current text.
    text.GetComponentInChildren<engine::TextInput>(true)->text = "new name";
    ButtonLabelled(text, "Save")->Click();
    EXPECT_EQ(saved, "new name");

    engine::SceneObject& pick = *content().GetChild(1);
    ButtonLabelled(pick, ">")->Click();
    EXPECT_EQ(Contents(pick)[1], "one");
    ButtonLabelled(pick, "<")->Click();
    ButtonLabelled(pick, "<")->Click();
    EXPECT_EQ(choice, -1);
    EXPECT_EQ(Contents(pick)[1], "two");
}

TEST_F(DebugPanelTest, APanelWithNoRowsOrOnlyAFarRowIsBuiltAtOnce) {
    LoadPlayScene();
    Panel empty;
    // With no rows no position is reached, so even a delimiter at 0 draws nothing.
    empty.delimiters = {0};
    panel().Clear();
    panel().Init(empty, debug()->mButton, debug()->mText, debug()->inputField);
    h_.Step();
    h_.Step();
    EXPECT_TRUE(Names(content()).empty());

    // Building must jump between used positions, as counting up to 2000000000 one by one would
    // stall the test. The delimiter at 0 does appear here, because it is passed on the way to the
    // far row.
    Panel far;
    far.buttonsRows.push_back({2000000000, {{"far", nullptr}}});
    far.delimiters = {0, 2000000000};
    panel().Clear();
    panel().Init(far, debug()->mButton, debug()->mText, debug()->inputField);
    h_.Step();
    h_.Step();
    EXPECT_EQ(Names(content()),
              (std::vector<std::string>{"Delimiter", "Row2000000000", "Delimiter"}));
}

TEST_F(DebugPanelTest, CloseReloadsThePlaySceneBehindAClearedHub) {
    LoadPlayScene();
    OpenPanel();
    int heard = 0;
    // EndGame is raised right after the click and before any step, so the hub must be cleared by
    // the click itself, while the reload is counted one step later.
    ActionController::EndGame.Add(this, "heard", [&] { ++heard; });
    const int before = loads_;
    ButtonLabelled(*debug()->debugScreen, "Close")->Click();
    ActionController::EndGame();
    EXPECT_EQ(heard, 0);
    h_.Step();
    EXPECT_EQ(loads_, before + 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), "PlayScene");
    // This is the screen of the reloaded scene, and it must start hidden again. A null here would
    // crash the next line, hence the assert.
    ASSERT_NE(debug(), nullptr);
    EXPECT_FALSE(debug()->debugScreen->activeSelf());
}

TEST_F(DebugPanelTest, ClearingPreferencesRestartsAtLevelOneWithSoundAndVibration) {
    // Every value is set to the opposite of what a fresh save gives, so a setting that survives
    // the wipe shows up.
    PlayerData::SetLevelNumber(37);
    PlayerData::SetIsMusicOn(false);
    PlayerData::SetIsVibrationOn(false);
    PlayerData::SetNeedTutorial(false);
    LoadPlayScene();
    OpenPanel();
    const int before = loads_;
    ButtonLabelled(*debug()->debugScreen, "Clear preferences")->Click();
    // Wiped on disk too: a new process reads nothing of the old save.
    ReopenStore();
    EXPECT_EQ(PlayerData::LevelNumber(), 1);
    EXPECT_TRUE(PlayerData::IsMusicOn());
    EXPECT_TRUE(PlayerData::IsVibrationOn());
    EXPECT_TRUE(PlayerData::NeedTutorial());
    // The level is checked once more after the reload, so that a scene writing its state while it
    // closes or starts cannot bring 37 back unnoticed.
    h_.Step();
    h_.Step();
    EXPECT_EQ(loads_, before + 1);
    ASSERT_TRUE(GameController::Instance);
    EXPECT_EQ(PlayerData::LevelNumber(), 1);
}

#else
// The builder is called directly, without loading a scene, so the absence is shown to come from
// the builder itself. Both the component and the object's name are searched for, since an empty
// object could otherwise remain.
TEST(DebugPart, AReleaseBuildHasNoDebugScreen) {
    engine::HeadlessEngine h;
    scene_parts::BuildDebug();
    EXPECT_EQ(engine::FindObjectOfType<Debug>(true), nullptr);
    EXPECT_EQ(engine::FindObject("Debug"), nullptr);
}
#endif

}  // namespace
}  // namespace inkworm
