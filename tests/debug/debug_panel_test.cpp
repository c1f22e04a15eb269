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
    std::vector<std::string> out;
    for (engine::SceneObject* child : row.children()) {
        // The input is tried before the label, so an element that has both counts as an input.
        // Brackets tell an editable text from a plain label, as in "[abc]" against "abc", and a
        // child with neither adds nothing.
        if (auto* input = child->GetComponentInChildren<engine::TextInput>(true))
            out.push_back("[" + input->text + "]");
        else if (auto* label = child->GetComponentInChildren<engine::UiText>(true))
            out.push_back(label->text);
    }
    return out;
}

// Children already marked for destruction are left out, so after a refill the list holds just the
// rows that stay. Repeated names are kept, which lets a doubled row show up.
std::vector<std::string> Names(const engine::SceneObject& content) {
    std::vector<std::string> out;
    for (engine::SceneObject* child : content.children())
        if (!child->IsDestroying()) out.push_back(child->name());
    return out;
}

// Searches depth first: each child is tested itself, then its whole subtree, before the next
// sibling. The first button whose text equals the label wins, so pass a single row when several
// rows carry the same "+" or "-". Returns null when there is no match.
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

class DebugPanelTest : public flow_test::FlowTest {
  protected:
    void LoadPlayScene() {
        SceneController::LoadScene("PlayScene");
        h.Step();
        h.Step();
    }
    // Looked up on every call and never cached, because a scene reload replaces the object and
    // would leave a stored pointer dangling. The helpers below dereference the result, so they
    // need a loaded play scene that has kept its debug screen.
    Debug* debug() { return engine::FindObjectOfType<Debug>(true); }
    DebugPanel& panel() { return *debug()->m_DifferentPanel; }
    engine::SceneObject& content() { return *panel().m_Content; }
    engine::SceneObject* Row(const std::string& name) { return content().FindChild(name); }
    void OpenPanel() {
        debug()->Open();
        h.Step();  // the old rows go, the new ones fill in
        h.Step();
    }
};

TEST_F(DebugPanelTest, TheScreenStaysOnlyWhereTheBootComponentAllowsIt) {
    struct Case {
        const char* boot;  // no boot component, or one with the debug switch on or off
        bool kept;
    };
    // Only a boot component with the switch off removes the screen; having no boot component
    // counts as allowed.
    for (Case c : {Case{"none", true}, Case{"debug", true}, Case{"release", false}}) {
        engine::SceneObject* boot = nullptr;
        if (std::string(c.boot) != "none") {
            engine::BuildScope scope;
            boot = &engine::SceneObject::Create("Boot");
            auto& loading = boot->AddComponent<LoadingController>();
            loading.m_firstScene = "";
            loading.IsDebugBuild = std::string(c.boot) == "debug";
        }
        // The boot object has to exist before the load and outlive the checks, since the case is
        // about what the loaded scene finds.
        LoadPlayScene();
        Debug* d = debug();
        EXPECT_EQ(d != nullptr, c.kept) << c.boot;
        EXPECT_EQ(engine::FindObject("DebugOpenButton") != nullptr, c.kept) << c.boot;
        if (d) {
            EXPECT_FALSE(d->m_DebugScreen->activeSelf()) << c.boot;  // hidden until opened
        }
        engine::Destroy(boot);
        // Lets the destruction take effect, so that the next case does not meet this case's boot
        // object.
        h.Step();
    }
}

TEST_F(DebugPanelTest, OpeningShowsTheLevelStepperAndF1OpensItToo) {
    PlayerData::SetLevelNumber(12);
    LoadPlayScene();
    EXPECT_FALSE(debug()->m_DebugScreen->activeSelf());
    // Press and release fall in separate frames, so that one frame sees the key go down.
    h.platform.KeyPress(engine::Key::F1);
    h.Step();
    h.platform.KeyRelease(engine::Key::F1);
    h.Step();
    EXPECT_TRUE(debug()->m_DebugScreen->activeSelf());
    EXPECT_EQ(panel().m_Title->text, "Different");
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
    // Inside the range a press moves by one. At the edges the result is clamped: 1 - 1 = 0 becomes
    // 1, and a stored 250000 gives 249999, which becomes 100000. The last case is the largest
    // 32-bit int, where a plain + 1 would overflow before any clamp could act.
    const Case cases[] = {
        {5, "+", 6},          {5, "-", 4}, {1, "-", 1},           {100000, "+", 100000},
        {99999, "+", 100000}, {2, "-", 1}, {250000, "-", 100000}, {2147483647, "+", 100000}};
    LoadPlayScene();
    for (const Case& c : cases) {
        PlayerData::SetLevelNumber(c.stored);
        OpenPanel();
        // Found anew for each case, because opening the panel replaces the row together with its
        // buttons.
        engine::Button* b = ButtonLabelled(*Row("Row0"), c.press);
        ASSERT_NE(b, nullptr);
        b->Click();
        EXPECT_EQ(PlayerData::LevelNumber(), c.expected) << c.stored << " " << c.press;
        // Element 0 is the row's label and element 1 its value, so this checks that the shown
        // number follows the stored one without reopening.
        EXPECT_EQ(Contents(*Row("Row0"))[1], std::to_string(c.expected)) << c.stored;
    }
}

TEST_F(DebugPanelTest, RowsComeByPositionThenKindWithSpacingLinesWhereReached) {
    LoadPlayScene();
    std::vector<std::string> clicks;
    Panel p;
    p.Name = "Order";
    // The kinds are added in the reverse of their expected order, and position 3 before position
    // 1, so a panel that merely kept insertion order would fail.
    p.ChooseValueRows.push_back({0, "choice", [] { return std::string("red"); }, nullptr});
    p.EditStringValueRows.push_back({0, "text", [] { return std::string("abc"); }, nullptr});
    p.EditFloatValueRows.push_back({0, "float", [] { return 0.5f; }, nullptr});
    p.EditIntValueRows.push_back({0, "int", [] { return 3; }, nullptr});
    p.ButtonsRows.push_back({0, {{"a", [&] { clicks.push_back("a"); }}, {"b", nullptr}}});
    p.EditIntValueRows.push_back({3, "late", [] { return 1; }, nullptr});
    p.ButtonsRows.push_back({1, {{"c", nullptr}}});
    p.EditIntValueRows.push_back({-1, "nowhere", [] { return 0; }, nullptr});
    p.Delimiters = {0, 2, 3, 9};  // 2 has no row but is passed; 9 is never reached

    panel().Clear();
    panel().Init(p, debug()->m_Button, debug()->m_Text, debug()->m_InputField);
    EXPECT_EQ(panel().m_Title->text, "Order");
    h.Step();
    h.Step();
    // Position 0 gives five rows and a line, 1 gives a row, 2 only a line, 3 a row and a line. The
    // row at -1 never appears, which is why eight added rows become seven.
    EXPECT_EQ(Names(content()),
              (std::vector<std::string>{"Row0", "Row0", "Row0", "Row0", "Row0", "Delimiter", "Row1",
                                        "Delimiter", "Row3", "Delimiter"}));
    std::vector<std::vector<std::string>> rows;
    for (engine::SceneObject* child : content().children())
        if (child->name() != "Delimiter") rows.push_back(Contents(*child));
    using V = std::vector<std::string>;
    // Stops the test here on a wrong count, as the fixed indexes below would read past the end.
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
    // Six significant digits, the usual printf and stream default, would turn 0.1234567 into
    // 0.123457 and 1234567 into 1.23457e+06. These cases demand all seven digits and no exponent.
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
    std::string saved;
    int choice = 0;
    const std::vector<std::string> names = {"zero", "one", "two"};
    Panel p;
    p.EditStringValueRows.push_back(
        {0, "name", [] { return std::string("old"); }, [&](const std::string& s) { saved = s; }});
    // The remainder of a negative int is negative in C++, so 3 is added before the second
    // remainder: -1 gives -1, then 2, and reads "two". The lambdas hold references to the locals,
    // which must outlive every click.
    p.ChooseValueRows.push_back(
        {1, "pick", [&] { return names[(choice % 3 + 3) % 3]; }, [&](int d) { choice += d; }});
    panel().Clear();
    panel().Init(p, debug()->m_Button, debug()->m_Text, debug()->m_InputField);
    h.Step();
    h.Step();
    engine::SceneObject& text = *content().GetChild(0);
    text.GetComponentInChildren<engine::TextInput>(true)->text = "new name";
    // Changing the input's text alone does not call the setter; the value is handed on by this
    // click.
    ButtonLabelled(text, "Save")->Click();
    EXPECT_EQ(saved, "new name");

    engine::SceneObject& pick = *content().GetChild(1);
    // The arrows pass a step, not an index: +1 takes choice from 0 to 1, then two presses of "<"
    // take it to -1.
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
    // With no rows there is no last position to reach, so even a line at 0 is not drawn.
    empty.Delimiters = {0};
    panel().Clear();
    panel().Init(empty, debug()->m_Button, debug()->m_Text, debug()->m_InputField);
    h.Step();
    h.Step();
    EXPECT_TRUE(Names(content()).empty());

    Panel far;
    // Filling has to jump between used positions: a loop counting through two billion empty ones
    // would stall the frame. The line at 0 is still passed on the way, and the one at the row's
    // own position follows the row.
    far.ButtonsRows.push_back({2000000000, {{"far", nullptr}}});
    far.Delimiters = {0, 2000000000};
    panel().Clear();
    panel().Init(far, debug()->m_Button, debug()->m_Text, debug()->m_InputField);
    h.Step();
    h.Step();
    EXPECT_EQ(Names(content()),
              (std::vector<std::string>{"Delimiter", "Row2000000000", "Delimiter"}));
}

TEST_F(DebugPanelTest, CloseReloadsThePlaySceneBehindAClearedHub) {
    LoadPlayScene();
    OpenPanel();
    int heard = 0;
    ActionController::EndGame.Add(this, "heard", [&] { ++heard; });
    const int before = loads;
    ButtonLabelled(*debug()->m_DebugScreen, "Close")->Click();
    // Raised before the next frame, so the handler must have been dropped by the click itself and
    // not by the later reload.
    ActionController::EndGame();
    EXPECT_EQ(heard, 0);
    h.Step();
    // Compared with the count taken before the click, because loading the scene for the test has
    // already been counted. Exactly one more load is expected.
    EXPECT_EQ(loads, before + 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), "PlayScene");
    ASSERT_NE(debug(), nullptr);
    EXPECT_FALSE(debug()->m_DebugScreen->activeSelf());
}

TEST_F(DebugPanelTest, ClearingPreferencesRestartsAtLevelOneWithSoundAndVibration) {
    // Every value stored here differs from the one expected after the wipe, so a preference that
    // survived would be noticed.
    PlayerData::SetLevelNumber(37);
    PlayerData::SetIsMusicOn(false);
    PlayerData::SetIsVibrationOn(false);
    PlayerData::SetNeedTutorial(false);
    LoadPlayScene();
    OpenPanel();
    const int before = loads;
    ButtonLabelled(*debug()->m_DebugScreen, "Clear preferences")->Click();
    // Wiped on disk too: a new process reads nothing of the old save.
    ReopenStore();
    EXPECT_EQ(PlayerData::LevelNumber(), 1);
    EXPECT_TRUE(PlayerData::IsMusicOn());
    EXPECT_TRUE(PlayerData::IsVibrationOn());
    EXPECT_TRUE(PlayerData::NeedTutorial());
    h.Step();
    h.Step();
    EXPECT_EQ(loads, before + 1);
    ASSERT_TRUE(GameController::Instance);
    // Checked again after the reload, in case the restarted game wrote the old level back.
    EXPECT_EQ(PlayerData::LevelNumber(), 1);
}

#else
// Calls the builder directly, without loading the play scene, and expects neither the component
// nor an object of that name.
TEST(DebugPart, AReleaseBuildHasNoDebugScreen) {
    engine::HeadlessEngine h;
    scene_parts::BuildDebug();
    EXPECT_EQ(engine::FindObjectOfType<Debug>(true), nullptr);
    EXPECT_EQ(engine::FindObject("Debug"), nullptr);
}
#endif

}  // namespace
}  // namespace inkworm
