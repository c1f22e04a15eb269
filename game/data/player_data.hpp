// player_data.hpp: what the game keeps between runs (level reached, switches, one-time flags,
// progress figures), each value one entry of the scrambled store, read and written afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace inkworm {

class PlayerData {
  public:
    static bool IsMusicOn();
    static void SetIsMusicOn(bool value);
    static bool IsVibrationOn();
    static void SetIsVibrationOn(bool value);
    // Never below 1: a damaged entry reads as level 1 rather than stopping the game.
    static std::int32_t LevelNumber();
    // A deliberate choice of level (the debug panel, --level, the bot's --from): stored as
    // given, lower or higher, over whatever another copy of the game stored.
    static void SetLevelNumber(std::int32_t value);
    // The level reached by a win: stored unless another copy of the game stored a higher one
    // meanwhile, so no save ever takes progress back.
    static void RaiseLevelNumber(std::int32_t value);
    // The level generator's colour count that the player's run carried into `level`, kept with
    // that level's number (entry "RunColours", "level,colours"); absent when what is kept is for
    // another level. Stored rising with the level, like a win's level number.
    static std::optional<std::int32_t> CarriedColours(std::int32_t level);
    static void SetCarriedColours(std::int32_t level, std::int32_t colours);
    // The snake's position on `level` as the player left it (the rules' saved-position text),
    // kept in "LevelPosition" as "level|text"; absent when what is kept is for another level.
    static std::optional<std::string> SavedPosition(std::int32_t level);
    static void SetSavedPosition(std::int32_t level, const std::string& text);
    static void ForgetSavedPosition();
    static bool NeedRateUs();
    static void SetNeedRateUs(bool value);
    static bool NeedTutorial();
    static void SetNeedTutorial(bool value);
    // The lessons the player has been through, one bit each ("LessonsDone"; 0 when never
    // stored): each is shown until it is done or skipped, then never again.
    static std::int32_t LessonsDone();
    static void SetLessonsDone(std::int32_t value);
    static bool FirstRun();
    static void SetFirstRun(bool value);
    static bool IsHint();
    static void SetIsHint(bool value);
    static std::int32_t AllPlayers();
    static void SetAllPlayers(std::int32_t value);
    static std::int32_t PlayersAhead();
    static void SetPlayersAhead(std::int32_t value);
    // When the rank service last sent AllPlayers and PlayersAhead, in seconds since 1970
    // ("RanksTime", decimal text); 0 when never stored or unreadable.
    static std::int64_t RanksTime();
    static void SetRanksTime(std::int64_t value);
    // The anonymous id the rank service knows this player by: 32 hex digits, made once from
    // the system's random source; no personal data goes into it.
    static std::string RankPlayerId();
    // The menu's "Share progress for ranking" switch; on when never stored.
    static bool ShareProgress();
    static void SetShareProgress(bool value);
    static std::vector<std::int32_t> Steps();
    // The absent array deletes the entry.
    static void SetSteps(const std::optional<std::vector<std::int32_t>>& value);

    // Step counts per level, in the entries "Steps<level>".
    static void AddSteps(std::int32_t level, std::int32_t steps);
    static std::int32_t GetSteps(std::int32_t level);
};

}  // namespace inkworm
