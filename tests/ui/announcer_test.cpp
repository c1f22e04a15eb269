// announcer_test.cpp: the play scene as a screen reader hears it, played from the keyboard
// alone: the level's size when it starts, the painted count after each key move, "blocked" for
// a refused one, where the head stands and what is beside it, the verdict's message, a dialog
// with its buttons when Tab and Enter open it, and the pad's B closing it. The words come from
// the language tables.
#include "game/ui/announcer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/pop_up_text.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace inkworm {
namespace {

using engine::Accessibility;
using engine::Key;

class AnnouncerTest : public flow_test::FlowTest {
  protected:
    void Start(int level, const char* language = "en") {
        engine::Localization::SetLanguage(language);
        PlayerData::SetLevelNumber(level);
        Accessibility::ClearHistory();
        SceneController::LoadScene(kPlaySceneName);
        ASSERT_TRUE(StepUntil([] {
            const GameController* gc = GameController::Instance.get();
            return gc && gc->grid && gc->grid->snakeHead;
        }));
        h_.Step();
    }
    Grid& grid() { return *GameController::Instance->grid; }
    void Tap(Key key) {
        h_.platform.KeyPress(key);
        h_.Step();
        h_.platform.KeyRelease(key);
        h_.Step();
    }
    // Whether `text` was announced since announcement number `from`.
    static bool SaidSince(std::size_t from, const std::string& text) {
        const auto& all = Accessibility::History();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i] == text) return true;
        return false;
    }
    const std::string& Last() {
        static const std::string none;
        return Accessibility::History().empty() ? none : Accessibility::History().back();
    }
    // The level's walk: the squares the head takes, in order.
    std::vector<Square> Walk() {
        std::vector<Square> walk;
        for (auto it = grid().allSnakePos->rbegin(); it != grid().allSnakePos->rend(); ++it)
            walk.push_back({(*it)->destination.x, (*it)->destination.y});
        return walk;
    }
    static Key KeyToward(const Square& from, const Square& to) {
        if (to[0] < from[0]) return Key::Left;
        if (to[0] > from[0]) return Key::Right;
        return to[1] > from[1] ? Key::Up : Key::Down;
    }
};

TEST_F(AnnouncerTest, AKeyboardWinIsHeardSquareBySquareUpToTheVerdict) {
    Start(2);
    const int cells = Announcer::CellCount(grid());
    ASSERT_FALSE(Accessibility::History().empty());
    EXPECT_EQ(Accessibility::History().front(), "Level 2: " + std::to_string(grid().columns) +
                                                    " by " + std::to_string(grid().rows) +
                                                    " board, " + std::to_string(cells) + " cells");
    EXPECT_EQ(Accessibility::SurfaceLabel(), engine::Localization::Get("a11y_canvas"));

    // Straight back at the neck first: refused (and, as a tap on the head does, the release
    // paints the head's own square).
    const Square head = grid().Rules().Head();
    const Square neck = grid().Rules().Entry(1);
    const std::size_t start = Accessibility::History().size();
    Tap(KeyToward(head, neck));
    EXPECT_TRUE(SaidSince(start, "blocked"));
    EXPECT_EQ(grid().Rules().Head(), head);

    int lastPainted = Announcer::PaintedCount(grid());
    for (const Square& square : Walk()) {
        const std::size_t before = Accessibility::History().size();
        Tap(KeyToward(grid().Rules().Head(), square));
        ASSERT_EQ(grid().Rules().Head(), square);
        const int painted = Announcer::PaintedCount(grid());
        ASSERT_GT(painted, lastPainted);
        lastPainted = painted;
        const auto& said = Accessibility::History();
        ASSERT_GT(said.size(), before);
        EXPECT_EQ(said[before], Announcer::PaintedText(painted, cells));
    }
    EXPECT_EQ(lastPainted, cells);
    ASSERT_TRUE(PopUpText::instance);
    std::string shown = PopUpText::instance->mText->text;
    for (char& c : shown)
        if (c == '\n') c = ' ';
    EXPECT_EQ(Last(), shown) << "the win's message comes last";
    EXPECT_TRUE(StepUntil([] { return PlayerData::LevelNumber() == 3; }, 1));
}

// Where the head stands, in words: on level 1 (head on the bottom-left square, a yellow
// triangle; a light blue square right of it, a yellow triangle above that), at the start with
// the snake's colours, after a head move and after the tail backs it out again, and on request
// by the H key and by the play screen's mirrored button; in every language.
TEST_F(AnnouncerTest, WhereTheHeadStandsIsHeardAtTheStartAfterEveryMoveAndOnRequest) {
    Start(1);
    const std::string atStart =
        "Head at row 2, column 1: yellow triangle. Up: no cell. Right: free light blue square. "
        "Down: no cell. Left: no cell. Left to paint: light blue square 1, yellow triangle 2.";
    const std::string snake = " Snake from the head: yellow triangle, light blue square.";
    EXPECT_TRUE(SaidSince(0, atStart + snake));

    std::size_t before = Accessibility::History().size();
    Tap(Key::Right);
    EXPECT_TRUE(SaidSince(before,
                          "Head at row 2, column 2: yellow triangle. Up: free yellow "
                          "triangle. Right: no cell. Down: no cell. Left: painted yellow "
                          "triangle. Left to paint: yellow triangle 1."));
    // Backed out, the head's own square stays painted, as the head's square always is at rest.
    const std::string backAgain =
        "Head at row 2, column 1: yellow triangle. Up: no cell. Right: free light blue square. "
        "Down: no cell. Left: no cell. Left to paint: light blue square 1, yellow triangle 1.";
    before = Accessibility::History().size();
    Tap(Key::Backspace);
    EXPECT_TRUE(SaidSince(before, backAgain)) << Last();

    Tap(Key::H);
    EXPECT_EQ(Last(), backAgain + snake);
    Accessibility::ClearHistory();
    engine::SceneObject* where = engine::FindObject("Where");
    ASSERT_NE(where, nullptr);
    where->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Last(), backAgain + snake);

    for (const char* language : {"de", "ru"}) {
        Start(1, language);
        Tap(Key::H);
        EXPECT_EQ(Last().rfind(language == std::string("de") ? "Kopf in Reihe 2, Spalte 1: "
                                                             : "Голова: ряд 2, столбец 1, ",
                               0),
                  0u)
            << Last();
        EXPECT_NE(Last().find(Announcer::ColorText(3)), std::string::npos);
    }
}

// Squares painted while the head is still held are heard as they are painted, not only when
// the drag ends.
TEST_F(AnnouncerTest, SquaresPaintedMidDragAreHeardBeforeTheRelease) {
    Start(2);
    const int cells = Announcer::CellCount(grid());
    auto screen = [](const Square& s) {
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(
            {static_cast<float>(s[0]), static_cast<float>(s[1]), 0});
        return glm::vec2(p.x, p.y);
    };
    h_.platform.Press(screen(grid().Rules().Head()));
    h_.Step();
    const std::vector<Square> walk = Walk();
    ASSERT_GE(walk.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t before = Accessibility::History().size();
        h_.platform.MoveTo(screen(walk[i]));
        ASSERT_TRUE(StepUntil([&] { return grid().Rules().Head() == walk[i]; }));
        h_.Step();
        EXPECT_TRUE(
            SaidSince(before, Announcer::PaintedText(Announcer::PaintedCount(grid()), cells)))
            << "square " << i;
    }
    h_.platform.Release();
    h_.Step();
}

TEST_F(AnnouncerTest, TabAndEnterOpenTheMenuWhichIsReadOutAndPadBClosesIt) {
    Start(2);
    // The menu button is the first in reading order (top left).
    Tap(Key::Tab);
    Tap(Key::Enter);
    ASSERT_FALSE(Dialog::activeDialogs.empty());
    EXPECT_EQ(Dialog::activeDialogs.back()->mDialogName, "Menu");
    const std::string& said = Last();
    EXPECT_EQ(said.rfind("Menu. Buttons: ", 0), 0u) << said;
    for (const char* button : {"Sound: on", "Vibration: on", "How to play", "Close"})
        EXPECT_NE(said.find(button), std::string::npos) << button << " in " << said;

    // The focus went to the menu's first button, its close cross; the next is the sound
    // switch, which says its new state when pressed.
    Tap(Key::Tab);
    Tap(Key::Enter);
    EXPECT_FALSE(PlayerData::IsMusicOn());
    EXPECT_EQ(Last(), "Sound: off");

    Tap(Key::PadB);
    EXPECT_TRUE(Dialog::activeDialogs.empty());
}

TEST_F(AnnouncerTest, TheWordsComeFromTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* levelStart;
        const char* blocked;
    };
    for (const Case& c : {Case{"de", "Level 2: Brett ", "blockiert"},
                          Case{"ru", "Уровень 2: поле ", "заблокировано"}}) {
        SCOPED_TRACE(c.language);
        Start(2, c.language);
        ASSERT_FALSE(Accessibility::History().empty());
        const std::string& first = Accessibility::History().front();
        EXPECT_EQ(first.rfind(c.levelStart, 0), 0u) << first;
        EXPECT_NE(first.find(std::to_string(Announcer::CellCount(grid()))), std::string::npos);
        const Square head = grid().Rules().Head();
        const std::size_t start = Accessibility::History().size();
        Tap(KeyToward(head, grid().Rules().Entry(1)));
        EXPECT_TRUE(SaidSince(start, c.blocked)) << Last();
    }
    engine::Localization::SetLanguage("en");
}

}  // namespace
}  // namespace inkworm
