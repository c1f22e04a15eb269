// progress_keeping_test.cpp: what the player reached stays theirs across a full disk and a
// relaunch: the in-game note and the quit dialog tell the truth about saving, the next save
// tries again, and a relaunch opens the level the player left with the colours of their run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_cell.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/levels/level_builder.hpp"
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
        h.Step();
        h.Step();
        ASSERT_NE(GameController::Instance.get(), nullptr);
    }
    // What a new process finds: the generator's state as at start-up, the store read afresh.
    void Relaunch() {
        LevelBuilder::resetState();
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
    void WinAndWaitForTheNextLevel() {
        const int before = loads;
        GameController::Instance->Win();
        ASSERT_TRUE(StepUntil([&] { return loads > before; }));
        h.Step();
        h.Step();
    }
    inkworm::SaveNote& Note() { return *engine::FindObjectOfType<inkworm::SaveNote>(); }
    std::string ExitDialogText() {
        inkworm::Dialog::OpenDialog("Exit");
        h.Step();
        auto* exit = engine::FindObjectOfType<inkworm::ExitDialog>(true);
        const std::string text = exit && exit->m_Info ? exit->m_Info->text : std::string();
        inkworm::Dialog::CloseAllDialogs();
        h.Seconds(0.5);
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

// A full disk: the note tells the player at once that the progress was not saved, stays while
// saving fails, and the quit dialog does not claim otherwise; the next save writes what was
// waiting too, and the note says so. A real full tmpfs where this process may mount one,
// else the file size limit, which fails the writes as a full disk does.
TEST_F(ProgressKeepingTest, AFullDiskIsToldInTheGameAndTheNextSaveTriesAgain) {
    const std::string disk = folder / "disk";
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
    h.Seconds(2 * inkworm::SaveNote::kShowSeconds);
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
