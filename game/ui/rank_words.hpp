// rank_words.hpp: the words of the progress dialog and of the shared rank: what the game knows
// of the player's standing, and no more. Figures from the rank service are shown as they came,
// old ones with their age; with none, the dialog says the rank is not known yet and why.
// Percentages are whole numbers in the language's own form.
#pragma once

#include <cstdint>
#include <string>

namespace inkworm {

// The last figures from the service: `playersAhead` (H) is one more than the players with a
// higher level, `allPlayers` (A) counts everyone, the player too. None known unless 1 <= H <= A.
struct RankFigures {
    int allPlayers = 1;
    int playersAhead = 0;
    // Seconds since they came; below 0 when the time is not known.
    std::int64_t ageSeconds = -1;

    bool Known() const { return playersAhead >= 1 && allPlayers >= playersAhead; }
};

// Where the figures stand with the service.
enum class RankExchange { NoService, SharingOff, Asking, Unreachable, Answered };

namespace rank_words {

// Of all players, the share with a higher level, in whole percent rounded up, so a player
// ahead never reads as 0%.
int PercentAheadOfYou(int allPlayers, int playersAhead);
// Of all players, the share the player is ahead of (every other player not higher), in whole
// percent rounded down, so the player is never ahead of 100%: a lone player is ahead of 0%,
// one level with the only other player of 50%.
int PercentYouAreAheadOf(int allPlayers, int playersAhead);
// "25%" in English, "25 %" in German and Russian.
std::string Percent(int whole);
// "5 minutes", "1 Tag", "3 дня": the whole minutes, hours or days of `seconds`, at least a
// minute, in the language's plural form.
std::string Age(std::int64_t seconds);
// The progress dialog's message.
std::string Message(const RankFigures& figures, RankExchange exchange);
// "I'm on level N of Inkworm — ahead of X% of players" with known figures, else the level
// alone; followed by the game's address where one is known.
std::string ShareText(int level, const RankFigures& figures, const std::string& address);

}  // namespace rank_words
}  // namespace inkworm
