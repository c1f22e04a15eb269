// position_keeper.cpp: the saved position between the board's rules and the player data.
#include "game/flow/position_keeper.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/rules/saved_text.hpp"

namespace inkworm {
namespace {

// Carries the board's position into and out of the player data on level events. The first
// LevelLoaded of a process tries to restore the saved text, and later ones drop it. Released moves
// save the position anew until LevelEnded, which drops it and blocks further saving.
Grid* TheGrid() {
    GameController* controller = GameController::Instance.get();
    return controller ? controller->grid : nullptr;
}

}  // namespace

void PositionKeeper::Awake() {
    ActionController::LevelLoaded.Add(this, &PositionKeeper::OnLevelLoaded);
    ActionController::MoveWasStopped.Add(this, &PositionKeeper::OnMoveReleased);
    ActionController::TailWasMoved.Add(this, &PositionKeeper::OnMoveReleased);
    ActionController::LevelEnded.Add(this, &PositionKeeper::OnLevelEnded);
}

void PositionKeeper::OnLevelLoaded(int level) {
    level_ = level;
    ended_ = false;
    // The flag is static, so a keeper made by a later scene load still sees that the first level
    // has passed.
    const bool relaunch = firstLevelOfProcess_;
    firstLevelOfProcess_ = false;
    if (!relaunch) {
        PlayerData::ForgetSavedPosition();
        return;
    }
    const auto text = PlayerData::SavedPosition(level);
    Grid* grid = TheGrid();
    if (!text || !grid) return;
    const auto saved = rules::ParseSavedPosition(*text);
    // Stays the logged reason when parsing fails, since RestorePosition is then not called.
    std::string why = "not a saved position";
    if (saved && grid->RestorePosition(*saved, &why)) return;
    engine::Log::Warning("The saved position on level " + std::to_string(level) +
                         " does not fit the level (" + why + "); the level starts afresh");
    PlayerData::ForgetSavedPosition();
}

void PositionKeeper::OnMoveReleased() {
    // A release arriving after the end would store again what OnLevelEnded dropped.
    if (!ended_) Keep();
}

void PositionKeeper::OnLevelEnded(int, bool) {
    ended_ = true;
    PlayerData::ForgetSavedPosition();
}

void PositionKeeper::Keep() {
    Grid* grid = TheGrid();
    // level_ is 0 until the first LevelLoaded.
    if (!grid || level_ == 0) return;
    PlayerData::SetSavedPosition(level_, rules::SavedPositionText(grid->Rules().Save()));
}

}  // namespace inkworm
