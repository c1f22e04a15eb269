// rank_reporter.hpp: tells the rank service the level the player has reached and keeps the
// figures it answers with (AllPlayers, PlayersAhead). Without a service address, or with the
// player's "Share progress for ranking" switch off, nothing is sent; a failure changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.hpp"

namespace inkworm {

class RankReporter {
  public:
    // Where progress goes: INKWORM_RANK_URL, else the balance value "RankUrl", else the
    // build's default (the web build for scripts/play --web has "/"). A value that
    // starts with "/" names the page's own server (the web build hosted by the rank service);
    // where there is no page it names nothing. Empty: ranking is off.
    static std::string ServiceUrl();

    // Posts `level` for this player (a later answer writes the figures). Main thread.
    static void ReportLevel(std::int32_t level);

    // Reads an answer {"allPlayers":A,"playersAhead":H}; stores both with the time they came
    // and raises RanksChanged when they are whole numbers with 1 <= H <= A. False (and
    // nothing stored) otherwise.
    static bool ApplyAnswer(const std::string& text);

    // The JSON body of a progress report, signed with the game's salted hash.
    static std::string ProgressBody(const std::string& player, std::int32_t level);

    // Reports sent and not yet answered (or failed).
    static int InFlight() { return inFlight_; }
    // The last report got no usable answer (offline, refused, garbled); false once one comes.
    static bool LastFailed() { return lastFailed_; }

    // Raised on the main thread after new figures were stored, and after a report failed.
    static inline engine::Signal<> RanksChanged;

  private:
    static inline int inFlight_ = 0;
    static inline bool lastFailed_ = false;
};

}  // namespace inkworm
