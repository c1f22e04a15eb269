// level_resume.cpp: the run's colour count between the player data and the level generator.
#include "game/flow/level_resume.hpp"

#include "game/data/player_data.hpp"
#include "game/levels/level_builder.hpp"

namespace inkworm {

void LevelResume::BeforeLevel(std::int32_t level) {
    if (auto colours = PlayerData::CarriedColours(level))
        LevelBuilder::MAX_COLORS = *colours;
    else
        PlayerData::SetCarriedColours(level, LevelBuilder::MAX_COLORS);
}

void LevelResume::Won(std::int32_t next) {
    PlayerData::RaiseLevelNumber(next);
    PlayerData::SetCarriedColours(next, LevelBuilder::MAX_COLORS);
}

}  // namespace inkworm
