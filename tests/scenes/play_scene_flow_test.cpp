// play_scene_flow_test.cpp: the whole game headless: boot, level start, the verdicts on a
// stopped move, and the reloads after a win or a failure, with the hub cleared at every load.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/localization.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_cell.hpp"
#include "game/data/balance.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/camera_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/flow/loading_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/pop_up_text.hpp"
#include "tests/board/board_positions.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::ActionController;
using inkworm::GameController;
using inkworm::PlayerData;

class PlaySceneFlowTest : public flow_test::FlowTest {
  protected:
    // Loads "PlayScene" for `level` and runs its first frame (the level start).
    GameController& StartLevel(int level) {
        PlayerData::SetLevelNumber(level);
        // The game's own way: the hub is cleared, the load lands at the end of the frame.
        inkworm::SceneController::LoadScene(inkworm::kPlaySceneName);
        Listen();
        h_.Step();
        h_.Step();
        GameController* gc = GameController::Instance.get();
        EXPECT_NE(gc, nullptr);
        EXPECT_NE(gc->grid, nullptr);
        return *gc;
    }
    // Hub listeners of the test; the hub drops them at every load, so call again after one.
    void Listen() {
        ActionController::PauseGame.Add(this, "pause",
                                        [this](bool p) { pauses_ << (p ? 'T' : 'F'); });
        ActionController::LevelEnded.Add(this, "ended", [this](int n, bool win) {
            endedLevel_ = n;
            endedWin_ = win;
        });
        ActionController::RestartLevel.Add(this, "restart", [this](int n) { restartedWith_ = n; });
        ActionController::LoadLevel.Add(this, "load", [this](int n) { loadLevel_ = n; });
        ActionController::TutorialStarted.Add(this, "tutorial", [this] { ++tutorials_; });
    }

    inkworm::Grid& grid() { return *GameController::Instance->grid; }
    template <class F>
    void ForEachCell(F f) {
        for (int x = 0; x < grid().Width(); ++x)
            for (int y = 0; y < grid().Height(); ++y)
                if (inkworm::GridCell* c = grid().CellAt(x, y)) f(*c, x, y);
    }
    glm::ivec2 Head() {
        const glm::vec2 p = grid().snakeHead->GridCoordinates();
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // A failed position reached by moves: the head boxed in before the board is painted when
    // `stuck`, else a painted board on the wrong colours.
    void Fail(bool stuck) {
        ASSERT_TRUE(stuck ? inkworm::testing::PlayToStuck(grid())
                          : inkworm::testing::PlayToWrongColours(grid()));
    }
    void Win() { ASSERT_TRUE(inkworm::testing::PlayToWin(grid())); }
    std::string ShownText() {
        return inkworm::PopUpText::instance ? inkworm::PopUpText::instance->mText->text
                                            : std::string();
    }

    std::ostringstream pauses_;
    int endedLevel_ = 0;
    bool endedWin_ = false;
    int restartedWith_ = 0;
    int loadLevel_ = 0;
    int tutorials_ = 0;
};

TEST_F(PlaySceneFlowTest, BootFixesNumbersLoadsBalanceAndHandsOverToThePlayScene) {
    std::setlocale(LC_NUMERIC, "");
    h_.engine.LoadSceneNow(inkworm::kBootSceneName);
    auto* boot = inkworm::LoadingController::Instance.get();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->isDebugBuild);  // this suite is built as a developer build
    EXPECT_TRUE(inkworm::Balance::Init);
    EXPECT_EQ(std::locale().name(), "C");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    h_.Frames(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), inkworm::kPlaySceneName);
    EXPECT_EQ(inkworm::LoadingController::Instance.get(), boot);
    EXPECT_NE(GameController::Instance.get(), nullptr);
}

// The first picture the player sees already has the board, the snake and the fitted camera
// as well as the buttons: the play scene's components start before its first frame is drawn.
TEST_F(PlaySceneFlowTest, FirstPresentedFrameShowsTheWholePlayScreen) {
    PlayerData::SetLevelNumber(5);
    h_.engine.LoadSceneNow(inkworm::kBootSceneName);
    h_.Step();
    ASSERT_EQ(h_.platform.presentedFrames(), 1);
    ASSERT_NE(GameController::Instance.get(), nullptr);
    const engine::DrawList& frame = h_.drawList();
    int cells = 0, boardCells = 0, segments = 0;
    for (const engine::DrawItem& item : frame.world) {
        cells += item.texture.rfind("art/cell_", 0) == 0;
        segments += item.texture.rfind("art/segment_", 0) == 0;
    }
    ForEachCell([&](inkworm::GridCell& c, int, int) {
        boardCells += dynamic_cast<inkworm::SnakeCells*>(&c) == nullptr;
    });
    EXPECT_GT(boardCells, 0);
    EXPECT_EQ(cells, boardCells);
    EXPECT_EQ(segments, static_cast<int>(grid().snakeHead->snakeBodyPartList.size()) + 1);
    EXPECT_EQ(frame.cameraOrthoSize, engine::Camera::main()->orthographicSize);
    EXPECT_FALSE(frame.overlay.empty());
}

// A window narrowed or a phone turned mid-level: the camera fits the board again at once,
// every square whole on the screen, just as a level started at that size has it.
TEST_F(PlaySceneFlowTest, ScreenSizeChangesRefitTheBoardMidLevel) {
    for (glm::ivec2 screen : {glm::ivec2(300, 900), glm::ivec2(1600, 700)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        h_.platform.SetScreenSize({1080, 1920});
        StartLevel(9);
        h_.platform.SetScreenSize(screen);
        h_.Step();
        engine::Camera* cam = engine::Camera::main();
        glm::vec2 lo(1e9f), hi(-1e9f);
        ForEachCell([&](inkworm::GridCell&, int x, int y) {
            for (float dx : {-0.5f, 0.5f})
                for (float dy : {-0.5f, 0.5f}) {
                    const glm::vec2 p(cam->WorldToScreenPoint(
                        {static_cast<float>(x) + dx, static_cast<float>(y) + dy, 0}));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        });
        EXPECT_GE(lo.x, -0.5f);
        EXPECT_GE(lo.y, -0.5f);
        EXPECT_LE(hi.x, screen.x + 0.5f);
        EXPECT_LE(hi.y, screen.y + 0.5f);
        const glm::vec3 refitAt = cam->gameObject().position();
        const float refitSize = cam->orthographicSize;

        StartLevel(9);
        cam = engine::Camera::main();
        EXPECT_FLOAT_EQ(refitSize, cam->orthographicSize);
        EXPECT_NEAR(refitAt.x, cam->gameObject().position().x, 1e-4f);
        EXPECT_NEAR(refitAt.y, cam->gameObject().position().y, 1e-4f);
    }
}

// Every win and fail text, in every language, on a narrow screen and on a phone, over a
// small board and a large one: through its whole animation each line stays inside the screen's
// safe sides with a margin, and an outline is drawn under it. (Where on the screen it goes is
// play_scene_layout_test's.)
TEST_F(PlaySceneFlowTest, FloatingTextWrapsAndShrinksInsideTheMarginsWithAnOutline) {
    for (const char* language : {"en", "de", "ru"}) {
        engine::Localization::SetLanguage(language);
        std::vector<std::string> texts = {GameController::NoFreeSpaceText(true),
                                          GameController::NoFreeSpaceText(false)};
        std::stringstream parts(engine::Localization::Get("gameScene_levelComplete"));
        for (std::string part; std::getline(parts, part, '_');)
            texts.push_back(GameController::FormatLevelCompleteText(part, 40));
        // A narrow window, a phone, and a turned phone with a notch at each side.
        for (int shape = 0; shape < 3; ++shape) {
            const glm::ivec2 screen = shape == 0   ? glm::ivec2(540, 960)
                                      : shape == 1 ? glm::ivec2(390, 844)
                                                   : glm::ivec2(844, 390);
            const float notch = shape == 2 ? 47.0f : 0.0f;
            h_.platform.SetScreenSize(screen);
            h_.platform.SetSafeInsets({notch, notch, 0, 0});
            for (int level : {2, 40}) {
                StartLevel(level);
                const engine::Camera* cam = engine::Camera::main();
                const float pixelsPerUnit = screen.y / (2 * cam->orthographicSize);
                const float margin = 0.02f * std::min(screen.x, screen.y) + notch;
                for (const std::string& text : texts) {
                    SCOPED_TRACE(std::string(language) + " " + std::to_string(screen.x) +
                                 " level " + std::to_string(level) + ": " + text);
                    const glm::vec2 at(cam->gameObject().position());
                    inkworm::PopUpText::instance->Show(text, at);
                    float widest = 0;
                    for (int frame = 0; frame < 100; ++frame) {
                        h_.Step();
                        int edges = 0;
                        for (const engine::DrawItem& item : h_.drawList().world) {
                            if (item.kind != engine::DrawItem::Kind::Text) continue;
                            if (item.color.r < 0.5f) {
                                ++edges;
                                continue;
                            }
                            EXPECT_EQ(edges, 8) << "no outline under the text";
                            edges = 0;
                            const float centre =
                                cam->WorldToScreenPoint({item.position.x, item.position.y, 0}).x;
                            std::stringstream lines(item.text);
                            for (std::string line; std::getline(lines, line);) {
                                const float half = engine::EstimateTextWidth(line, item.fontSize) *
                                                   pixelsPerUnit / 2;
                                widest = std::max(widest, 2 * half);
                                ASSERT_GE(centre - half, margin) << line << " at frame " << frame;
                                ASSERT_LE(centre + half, screen.x - margin) << line;
                            }
                        }
                    }
                    EXPECT_GT(widest, 0.1f * screen.x) << "the text never showed";
                }
            }
        }
    }
    engine::Localization::SetLanguage("en");
}

TEST_F(PlaySceneFlowTest, LevelStartBuildsTheStoredLevelFitsTheCameraAndTutorsTheFirstLevels) {
    for (int level : {1, 2, 9}) {
        tutorials_ = 0;
        StartLevel(level);
        EXPECT_EQ(loadLevel_, level);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->gameObject().name(), "Main Camera");
        EXPECT_GE(cam->orthographicSize, level <= 2 ? 4.5f : 5.5f);
        h_.Seconds(0.6);
        // Level 1 teaches painting, level 2 the colours; later levels open on no lesson.
        EXPECT_EQ(tutorials_, level <= 2 ? 1 : 0) << "level " << level;
    }
}

TEST_F(PlaySceneFlowTest, MoveWithAFreeCellNextToTheHeadGoesOn) {
    StartLevel(3);
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(pauses_.str(), "TF");
    EXPECT_EQ(endedLevel_, 0);
}

TEST_F(PlaySceneFlowTest, FailureTellsWhyAndAsksForARestartAfterOneAndAHalfSeconds) {
    struct Case {
        bool leaveOne;
        const char* text;
    };
    for (const Case c : {Case{true, "No free space! Try again"},
                         Case{false, "The colours don't match! Try again"}}) {
        StartLevel(5);
        pauses_.str("");
        restartedWith_ = 0;
        Fail(c.leaveOne);
        ActionController::MoveWasStopped.Raise();
        EXPECT_EQ(endedLevel_, 5);
        EXPECT_FALSE(endedWin_);
        EXPECT_EQ(ShownText(), c.text);
        EXPECT_EQ(pauses_.str(), "T");  // stays paused until the reload
        h_.Seconds(1.45);
        EXPECT_EQ(restartedWith_, 0);
        h_.Seconds(0.1);
        EXPECT_EQ(restartedWith_, 5);
        EXPECT_EQ(PlayerData::LevelNumber(), 5);
    }
}

TEST_F(PlaySceneFlowTest, WinStoresTheNextLevelAtOnceAndReloadsAfterTheFade) {
    StartLevel(7);
    Win();
    ActionController::MoveWasStopped.Raise();
    EXPECT_TRUE(endedWin_);
    EXPECT_EQ(endedLevel_, 7);
    EXPECT_NE(ShownText().find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(ShownText().find("{0}"), std::string::npos);
    EXPECT_EQ(ShownText().find("\\n"), std::string::npos);
    // Stored at once, on disk: a new process would start on level 8.
    ReopenStore();
    EXPECT_EQ(PlayerData::LevelNumber(), 8);

    // 2.5 s wait, a quarter second of fade, half a second covered, then the load.
    const int before = loads_;
    h_.Seconds(2.45);
    EXPECT_FALSE(inkworm::Initiate::areWeFading);
    h_.Seconds(0.1);
    EXPECT_TRUE(inkworm::Initiate::areWeFading);
    h_.Seconds(0.6);
    EXPECT_EQ(loads_, before);
    h_.Seconds(0.15);
    EXPECT_EQ(loads_, before + 1);
    h_.Step();
    ASSERT_NE(GameController::Instance.get(), nullptr);
    EXPECT_EQ(GameController::Instance->grid->columns > 0, true);
    h_.Seconds(0.4);
    EXPECT_FALSE(inkworm::Initiate::areWeFading);
    EXPECT_EQ(engine::FindObject("Fader"), nullptr);
    EXPECT_EQ(loads_, before + 1);
}

// The next-to-last level counts on; winning the last one keeps the player on it, on disk too,
// and the reload builds it again.
TEST_F(PlaySceneFlowTest, WinningTheLastLevelKeepsThePlayerOnIt) {
    const std::int32_t last = std::numeric_limits<std::int32_t>::max();
    for (const std::int32_t won : {last - 1, last}) {
        StartLevel(won);
        Win();
        ActionController::MoveWasStopped.Raise();
        ASSERT_TRUE(endedWin_) << won;
        ReopenStore();
        EXPECT_EQ(PlayerData::LevelNumber(), won == last ? last : won + 1) << won;
    }
    // The hub is cleared at the load: listen again in the new scene.
    engine::Scenes::Loaded().Subscribe([this](const std::string&) { Listen(); });
    loadLevel_ = 0;
    EXPECT_TRUE(StepUntil([&] { return loadLevel_ != 0; }));
    EXPECT_EQ(loadLevel_, last);
}

TEST_F(PlaySceneFlowTest, WinTextPartsCarryTheLevelNumber) {
    for (int i = 0; i < 20; ++i) {
        const std::string text = GameController::LevelCompleteText(7);
        EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
        EXPECT_EQ(text.find('_'), std::string::npos) << text;
        EXPECT_EQ(text.find("\\n"), std::string::npos) << text;
    }
    EXPECT_EQ(GameController::NoFreeSpaceText(true), "The colours don't match! Try again");
    EXPECT_EQ(GameController::NoFreeSpaceText(false), "No free space! Try again");
}

// A win picks its text before LevelEnded is raised; a failure looks its text up after. A
// LevelEnded handler that switches the language shows which lookup came first.
TEST_F(PlaySceneFlowTest, VerdictTextsAreLookedUpBeforeOrAfterLevelEndedAsEachVerdictHasIt) {
    struct Case {
        bool win;
        std::vector<std::string> texts;  // any one of them
    };
    const Case cases[] = {
        {true,
         {"Level 7 complete!", "Well done! Level 7 solved", "Great job!", "Level 7 is yours!",
          "Brilliant! On to the next one"}},
        {false, {"Kein freies Feld mehr! Versuch es noch einmal"}},
    };
    for (const Case& c : cases) {
        engine::Localization::SetLanguage("en");
        StartLevel(7);
        ActionController::LevelEnded.Add(
            this, "german", [](int, bool) { engine::Localization::SetLanguage("de"); });
        if (c.win)
            Win();
        else
            Fail(true);
        ActionController::MoveWasStopped.Raise();
        EXPECT_EQ(endedWin_, c.win);
        EXPECT_NE(std::find(c.texts.begin(), c.texts.end(), ShownText()), c.texts.end())
            << ShownText();
        engine::Localization::SetLanguage("en");
    }
}

TEST_F(PlaySceneFlowTest, TwoRestartRequestsMakeOneFadeAndOneReload) {
    StartLevel(4);
    const int before = loads_;
    ActionController::RestartLevel.Raise(4);
    h_.Frames(5);
    ActionController::RestartLevel.Raise(4);
    h_.Seconds(2);
    EXPECT_EQ(loads_, before + 1);
    EXPECT_FALSE(inkworm::Initiate::areWeFading);
}

TEST_F(PlaySceneFlowTest, EveryLoadClearsTheHubSoNoStaleHandlerRuns) {
    StartLevel(3);
    int stale = 0;
    ActionController::MoveWasStopped.Add(this, "stale", [&] { ++stale; });
    inkworm::SceneController::LoadScene(inkworm::kPlaySceneName);
    // Cleared at the request, before the load itself.
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(stale, 0);
    h_.Frames(2);
    Listen();
    pauses_.str("");
    ActionController::MoveWasStopped.Raise();
    EXPECT_EQ(stale, 0);
    // Only the new controller judges the move.
    EXPECT_EQ(pauses_.str(), "TF");
}

TEST_F(PlaySceneFlowTest, DialogsPauseInputUntilTheLastOneCloses) {
    StartLevel(3);
    inkworm::Dialog::Action_WasOpened.Raise("Menu");
    inkworm::Dialog::Action_WasOpened.Raise("Restart");
    EXPECT_EQ(pauses_.str(), "TT");
    inkworm::Dialog::Action_AllWereClosed.Raise();
    EXPECT_EQ(pauses_.str(), "TTF");
}

// A dialog that opens under a dragging finger ends the drag as a release: the move is judged,
// and play stays paused until the dialog closes.
TEST_F(PlaySceneFlowTest, ADialogOpeningDuringADragEndsItAndPlayWaitsForTheDialog) {
    StartLevel(3);
    auto screen = [](glm::vec2 w) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint({w, 0}));
    };
    const glm::vec2 head(grid().snakeHead->gameObject().position());
    h_.platform.Press(screen(head));
    h_.Step();
    h_.platform.MoveTo(screen(head + glm::vec2(0.2f, 0)));
    h_.Step();
    ASSERT_TRUE(grid().snakeHead->Held());
    inkworm::Dialog::OpenDialog("Menu");
    h_.Frames(3);
    EXPECT_FALSE(grid().snakeHead->Held());
    const auto* input = engine::FindObjectOfType<inkworm::InputController>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isPause) << pauses_.str();
    h_.platform.Release(screen(head));
    h_.Frames(3);
    EXPECT_TRUE(input->isPause) << pauses_.str();
    while (!inkworm::Dialog::activeDialogs.empty())
        inkworm::Dialog::CloseDialog(inkworm::Dialog::activeDialogs.back()->mDialogName);
    h_.Frames(30);
    EXPECT_FALSE(input->isPause) << pauses_.str();
}

// The back key held for a few frames opens the menu and the pause note over it once; each
// later press closes the one on top, and closing the last hands play back.
TEST_F(PlaySceneFlowTest, HeldBackKeyOpensTheMenuAndPauseOnceAndEachPressClosesTheTop) {
    StartLevel(3);
    std::vector<std::string> opened;
    inkworm::Dialog::Action_WasOpened.Add(this, "opened",
                                          [&opened](const std::string& n) { opened.push_back(n); });
    h_.platform.KeyPress(engine::Key::Back);
    h_.Frames(3);
    h_.platform.KeyRelease(engine::Key::Back);
    h_.Step();
    inkworm::Dialog::Action_WasOpened.Remove(this, "opened");
    const auto stack = [] {
        std::vector<std::string> names;
        for (const inkworm::Dialog* d : inkworm::Dialog::activeDialogs)
            names.push_back(d->mDialogName);
        return names;
    };
    EXPECT_EQ(stack(), (std::vector<std::string>{"Menu", "BackToMenu"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"Menu", "BackToMenu"}));
    pauses_.str("");
    for (int press = 0; press < 2; ++press) {
        h_.platform.KeyPress(engine::Key::Back);
        h_.Step();
        h_.platform.KeyRelease(engine::Key::Back);
        h_.Step();
    }
    EXPECT_TRUE(inkworm::Dialog::activeDialogs.empty());
    EXPECT_EQ(pauses_.str(), "F");
}

TEST_F(PlaySceneFlowTest, DecidedLevelStaysPausedUnderDialogsAndTakesNoSecondVerdict) {
    for (bool win : {true, false}) {
        StartLevel(7);
        if (win)
            Win();
        else
            Fail(true);
        ActionController::MoveWasStopped.Raise();
        EXPECT_EQ(endedWin_, win);
        pauses_.str("");
        endedLevel_ = 0;
        // The menu opened and closed during the win's wait or before the restart.
        inkworm::Dialog::Action_WasOpened.Raise("Menu");
        inkworm::Dialog::Action_AllWereClosed.Raise();
        EXPECT_EQ(pauses_.str(), "T") << (win ? "win" : "failure");
        ActionController::MoveWasStopped.Raise();
        EXPECT_EQ(endedLevel_, 0) << "a second verdict on a decided level";
        EXPECT_EQ(PlayerData::LevelNumber(), win ? 8 : 7);
    }
}

// A level at rest costs nothing: once the start-up animations end, frames draw nothing new and
// the engine reports idle (the desktop loop then waits for events); a drag draws every frame.
TEST_F(PlaySceneFlowTest, ALevelAtRestIsIdleAndADragDrawsEveryFrame) {
    StartLevel(5);
    ASSERT_TRUE(StepUntil([this] { return h_.engine.Idle(); }, 5)) << "still live after 5 s";
    const int presented = h_.platform.presentedFrames();
    h_.Seconds(1);
    EXPECT_TRUE(h_.engine.Idle());
    EXPECT_EQ(h_.platform.presentedFrames(), presented);

    const glm::vec2 head = glm::vec2(grid().snakeHead->gameObject().position());
    engine::Camera* cam = engine::Camera::main();
    auto screen = [cam](glm::vec2 world) { return glm::vec2(cam->WorldToScreenPoint({world, 0})); };
    h_.platform.Press(screen(head));
    h_.Step();
    // Toward a free board cell next to the head, less than half a square, a bit each frame.
    glm::vec2 away = head;
    for (glm::ivec2 d : {glm::ivec2{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const glm::ivec2 at = Head() + d;
        const inkworm::GridCell* cell = grid().CellAt(at.x, at.y);
        if (cell && cell->State() == inkworm::CellState::Empty) away = head + glm::vec2(d) * 0.4f;
    }
    ASSERT_NE(away, head) << "no free cell next to the head";
    for (int frame = 1; frame <= 8; ++frame) {
        h_.platform.MoveTo(screen(glm::mix(head, away, frame / 8.0f)));
        h_.Step();
        EXPECT_TRUE(h_.engine.lastFrameDrawn()) << "drag frame " << frame;
        EXPECT_FALSE(h_.engine.Idle()) << "drag frame " << frame;
    }
}

}  // namespace
