// progress_keeping_test.cpp: what the player reached stays theirs across a full disk and a
// relaunch: the in-game note and the quit dialog tell the truth about saving, the next save
// tries again, and a relaunch opens the level the player left with the colours of their run
// and the snake where they left it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_cell.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/position_keeper.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/levels/level_builder.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/save_note.hpp"
#include "tests/flow/flow_fixture.hpp"
#include "tests/support/full_disk.hpp"

namespace {

using inkworm::GameController;
using inkworm::LevelBuilder;
using inkworm::PlayerData;

class ProgressKeepingTest : public flow_test::FlowTest {
  protected:
    // Loads the play scene on the stored level and runs its level start.
    void OpenPlayScene() {
        inkworm::SceneController::LoadScene(inkworm::kPlaySceneName);
        h_.Step();
        h_.Step();
        ASSERT_NE(GameController::Instance.get(), nullptr);
    }
    // What a new process finds: the generator's state as at start-up, the store read afresh.
    void Relaunch() {
        LevelBuilder::resetState();
        inkworm::PositionKeeper::ResetForNewProcess();
        ReopenStore();
        OpenPlayScene();
    }
    // Level `to` as a run from `from` has it (inkworm-levels FROM TO); from `to` itself, as the
    // first of a run.
    static std::shared_ptr<inkworm::CoilLevel> Reference(int from, int to) {
        LevelBuilder::resetState();
        std::shared_ptr<inkworm::CoilLevel> level;
        for (int n = from; n <= to; ++n) level = LevelBuilder::levelFor(n);
        LevelBuilder::resetState();
        return level;
    }
    // The colour of each board square of `level`, column after column: as the record has it,
    // and as the board on screen shows it.
    static std::vector<int> ColoursOf(const inkworm::CoilLevel& level) {
        std::vector<int> colours;
        const inkworm::Field& f = *level.field;
        for (int x = 0; x < f.width(); ++x)
            for (int y = 0; y < f.height(); ++y)
                if (f[x][y] >= 1 && f[x][y] <= 9) colours.push_back(f[x][y]);
        return colours;
    }
    std::vector<int> ShownColoursOf(const inkworm::CoilLevel& level) {
        std::vector<int> colours;
        const inkworm::Field& f = *level.field;
        inkworm::Grid& grid = *GameController::Instance->grid;
        for (int x = 0; x < f.width(); ++x)
            for (int y = 0; y < f.height(); ++y)
                if (f[x][y] >= 1 && f[x][y] <= 9) {
                    inkworm::GridCell* c = grid.CellAt(x, y);
                    colours.push_back(c ? c->typeNumber : -1);
                }
        return colours;
    }
    inkworm::Grid& Board() { return *GameController::Instance->grid; }
    void Tap(engine::Key key) {
        h_.platform.KeyPress(key);
        h_.Step();
        h_.platform.KeyRelease(key);
        h_.Step();
    }
    // Head steps with the arrow keys, each the first way open.
    void StepHead(int steps) {
        const std::pair<inkworm::Square, engine::Key> keys[] = {
            {inkworm::rules::kUp, engine::Key::Up},
            {inkworm::rules::kRight, engine::Key::Right},
            {inkworm::rules::kDown, engine::Key::Down},
            {inkworm::rules::kLeft, engine::Key::Left}};
        for (int i = 0; i < steps; ++i)
            for (const auto& [dir, key] : keys)
                if (Board().Rules().TryHead(dir).moved()) {
                    Tap(key);
                    break;
                }
    }
    // The snake's squares and the painted cells as the screen shows them.
    std::vector<inkworm::Square> ShownSnake() {
        std::vector<inkworm::Square> squares;
        std::vector<engine::SceneObject*> segments{&Board().snakeHead->gameObject()};
        for (inkworm::SnakeCells* segment : Board().snakeHead->snakeBodyPartList)
            segments.push_back(&segment->gameObject());
        for (engine::SceneObject* segment : segments) {
            const glm::vec3 p = segment->position();
            squares.push_back(
                {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
        }
        return squares;
    }
    std::vector<inkworm::Square> ShownPaint() {
        std::vector<inkworm::Square> painted;
        for (int x = 0; x < Board().Width(); ++x)
            for (int y = 0; y < Board().Height(); ++y)
                if (const inkworm::GridCell* c = Board().CellAt(x, y);
                    c && c->State() == inkworm::CellState::Full && Board().Rules().HasCell({x, y}))
                    painted.push_back({x, y});
        return painted;
    }
    void WinAndWaitForTheNextLevel() {
        const int before = loads_;
        GameController::Instance->Win();
        ASSERT_TRUE(StepUntil([&] { return loads_ > before; }));
        h_.Step();
        h_.Step();
    }
    inkworm::SaveNote& Note() { return *engine::FindObjectOfType<inkworm::SaveNote>(); }
    std::string ExitDialogText() {
        inkworm::Dialog::OpenDialog("Exit");
        h_.Step();
        auto* exit = engine::FindObjectOfType<inkworm::ExitDialog>(true);
        std::string text = exit && exit->info ? exit->info->text : std::string();
        inkworm::Dialog::CloseAllDialogs();
        h_.Seconds(0.5);
        return text;
    }
};

// Level 9 draws from 3 colours and leaves the count at 3 for level 10; a level 10 that opened
// a run of its own would draw from 6.
TEST_F(ProgressKeepingTest, ARelaunchContinuesTheRunThePlayerWasIn) {
    const auto run9 = Reference(9, 9);
    const auto run10 = Reference(9, 10);
    ASSERT_NE(ColoursOf(*run10), ColoursOf(*Reference(10, 10)))
        << "the two runs must differ for this to tell";

    PlayerData::SetLevelNumber(9);  // a run that starts on level 9
    OpenPlayScene();
    EXPECT_EQ(ShownColoursOf(*run9), ColoursOf(*run9));
    WinAndWaitForTheNextLevel();
    EXPECT_EQ(ShownColoursOf(*run10), ColoursOf(*run10));

    Relaunch();
    EXPECT_EQ(PlayerData::LevelNumber(), 10);
    EXPECT_EQ(ShownColoursOf(*run10), ColoursOf(*run10)) << "level 10 as the run from 9 has it";
    Relaunch();
    EXPECT_EQ(ShownColoursOf(*run10), ColoursOf(*run10)) << "however often the game starts";
}

// Every released move is kept: a relaunch shows the snake on the squares the player left it
// on and the same cells painted. Within one run a level opened again starts afresh (a restart
// reloads the scene), and then so does a relaunch.
TEST_F(ProgressKeepingTest, ARelaunchPutsTheSnakeBackWhereThePlayerLeftIt) {
    PlayerData::SetLevelNumber(12);
    OpenPlayScene();
    const auto start = Board().Rules().Entries();
    StepHead(4);
    Tap(engine::Key::Backspace);  // and the tail backs out one square
    const auto entries = Board().Rules().Entries();
    const auto painted = Board().Rules().PaintedCells();
    ASSERT_NE(entries, start);
    ASSERT_EQ(Board().Rules().StepsTaken(), 3u);

    Relaunch();
    h_.Step();
    EXPECT_EQ(Board().Rules().Entries(), entries);
    EXPECT_EQ(Board().Rules().PaintedCells(), painted);
    EXPECT_EQ(ShownSnake(), entries);
    EXPECT_EQ(ShownPaint(), painted);

    inkworm::SceneController::LoadScene(inkworm::kPlaySceneName);  // a restart of the level
    h_.Step();
    h_.Step();
    EXPECT_EQ(Board().Rules().Entries(), start);
    Relaunch();
    EXPECT_EQ(Board().Rules().Entries(), start);
}

// A kept position that does not fit the level (a square off the board, a step into the
// snake's own body, damaged text) is
// dropped with a log line, and the level starts from the snake's start.
TEST_F(ProgressKeepingTest, AKeptPositionThatDoesNotFitIsDroppedWithALogLine) {
    PlayerData::SetLevelNumber(12);
    OpenPlayScene();
    const auto start = Board().Rules().Entries();
    for (const char* text : {"1:99,99", "1:0,0", "not a position"}) {
        SCOPED_TRACE(text);
        PlayerData::SetSavedPosition(12, text);
        engine::LogCapture log;
        Relaunch();
        EXPECT_TRUE(log.Contains("does not fit"));
        EXPECT_EQ(Board().Rules().Entries(), start);
        EXPECT_FALSE(PlayerData::SavedPosition(12).has_value());
    }
}

// A full disk: the note tells the player at once that the progress was not saved, stays while
// saving fails, and the quit dialog does not claim otherwise; the next save writes what was
// waiting too, and the note says so. A real full tmpfs where this process may mount one,
// else the file size limit, which fails the writes as a full disk does.
TEST_F(ProgressKeepingTest, AFullDiskIsToldInTheGameAndTheNextSaveTriesAgain) {
    const std::string disk = folder_ / "disk";
    std::filesystem::create_directories(disk);
    services_test::SmallDisk small(disk);
    std::optional<services_test::WriteLimit> limit;
    engine::DataFolder::Set(disk);
    ReopenStore();
    PlayerData::SetLevelNumber(5);
    OpenPlayScene();
    const std::string failed = inkworm::SaveNote::TextFor(engine::PreferenceNotice::SaveFailed);
    const std::string again = inkworm::SaveNote::TextFor(engine::PreferenceNotice::SavedAgain);
    EXPECT_EQ(Note().Shown(), "");
    EXPECT_EQ(ExitDialogText(), engine::Localization::Get("ui_exit_text"));

    if (small.Mounted())
        small.Fill();
    else
        limit.emplace(16);
    GameController::Instance->Win();  // level 6 reached, the disk full
    EXPECT_TRUE(StepUntil([&] { return Note().Shown() == failed; }, 0.5));
    h_.Seconds(2 * inkworm::SaveNote::kShowSeconds);
    EXPECT_EQ(Note().Shown(), failed) << "it stays while saving fails";
    EXPECT_EQ(ExitDialogText(), engine::Localization::Get("ui_exit_text_unsaved"));

    if (small.Mounted())
        small.Free();
    else
        limit.reset();
    PlayerData::SetIsMusicOn(false);  // the next save, the menu's sound switch
    EXPECT_TRUE(StepUntil([&] { return Note().Shown() == again; }, 0.5));
    EXPECT_EQ(ExitDialogText(), engine::Localization::Get("ui_exit_text"));
    EXPECT_TRUE(
        StepUntil([&] { return Note().Shown().empty(); }, 2 * inkworm::SaveNote::kShowSeconds));

    ReopenStore();
    EXPECT_EQ(PlayerData::LevelNumber(), 6) << "the win waited for the retry";
    EXPECT_FALSE(PlayerData::IsMusicOn());
}

}  // namespace
