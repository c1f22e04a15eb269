// rank_store_postgres_batch.cpp: a whole batch of levels in one PostgreSQL statement, right
// however many servers write to the database at once: one round trip and one commit per batch.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "server/rank_store.hpp"

namespace inkworm::rank {

// $1 players (text[], no repeats), $2 the levels asked for (int[]), $3 now in ms, $4 whether
// the pace holds, $5 ms per level (float8), $6 the burst in ms.
//
// The rows there are get locked first, in player order, and the pace rule (NextStoredLevel,
// the same arithmetic) runs on what is locked; so another server's write to the same player
// waits for this one, and the level read is the level replaced. A player the statement did not
// see may be inserted by another server meanwhile: the insert then does nothing and the player
// is missing from the answer, to be written again by a statement that sees the row. The counts
// change by exactly the rows the statement changed; a level only rises (GREATEST), whatever
// happens. Locks are taken in one order (existing rows, new rows, count rows, each sorted), so
// servers writing at once cannot deadlock each other.
//
// Rows of the answer: 'p', player, the old level (null for a new player), the stored level;
// 'c', null, a level whose count changed, its players now.
const char* const kPostgresWriteLevelsSql = R"sql(
WITH input AS (
    SELECT player, requested FROM unnest($1::text[], $2::int[]) AS t (player, requested)
), old AS MATERIALIZED (
    SELECT player, level, paced_ms FROM players WHERE player = ANY ($1::text[])
    ORDER BY player FOR UPDATE
), start AS (
    SELECT i.player, i.requested, o.level AS old_level, o.paced_ms AS old_paced,
           COALESCE(o.level, 1) AS from_level,
           GREATEST(COALESCE(o.paced_ms, $3::bigint - $6::bigint), $3::bigint - $6::bigint)
               AS paced
    FROM input i LEFT JOIN old o ON o.player = i.player
), allowance AS (
    SELECT s.*,
           CASE WHEN s.old_level IS NULL THEN GREATEST(r.allowed, 0) ELSE r.allowed END
               AS allowed
    FROM start s CROSS JOIN LATERAL (
        SELECT CASE WHEN $5::float8 > 0 THEN LEAST(
                   (s.requested - s.from_level)::bigint,
                   GREATEST(LEAST(floor((($3::bigint - s.paced)::float8) / $5::float8),
                                  4294967296), 0)::bigint)
               ELSE (s.requested - s.from_level)::bigint END AS allowed) r
), next AS MATERIALIZED (
    SELECT a.player, a.old_level, a.old_paced, k.keep,
           CASE WHEN k.keep THEN a.old_level
                WHEN NOT $4::boolean THEN GREATEST(a.requested, a.from_level)
                ELSE (a.from_level + a.allowed)::int END AS level,
           CASE WHEN k.keep THEN a.old_paced
                WHEN NOT $4::boolean THEN $3::bigint
                ELSE a.paced + (floor(x.ms) + CASE WHEN x.ms - floor(x.ms) >= 0.5 THEN 1 ELSE 0
                                                END)::bigint END AS paced_ms
    FROM allowance a
    CROSS JOIN LATERAL (SELECT a.old_level IS NOT NULL AND (a.requested <= a.old_level OR
               ($4::boolean AND a.from_level + a.allowed <= a.old_level)) AS keep) k
    CROSS JOIN LATERAL (SELECT a.allowed::float8 * $5::float8 AS ms) x
), updated AS (
    UPDATE players p SET level = GREATEST(p.level, n.level), paced_ms = n.paced_ms
    FROM next n
    WHERE p.player = n.player AND n.old_level IS NOT NULL AND NOT n.keep
        AND n.level > n.old_level
    RETURNING p.player, n.old_level, p.level
), inserted AS (
    INSERT INTO players (player, level, paced_ms)
    SELECT player, level, paced_ms FROM next WHERE old_level IS NULL ORDER BY player
    ON CONFLICT (player) DO NOTHING
    RETURNING player, level
), deltas AS (
    SELECT level, sum(delta)::bigint AS delta FROM (
        SELECT old_level AS level, -1 AS delta FROM updated
        UNION ALL SELECT level, 1 FROM updated
        UNION ALL SELECT level, 1 FROM inserted) AS c
    GROUP BY level HAVING sum(delta) <> 0
), counted AS (
    INSERT INTO level_counts AS lc (level, players)
    SELECT level, delta FROM deltas ORDER BY level
    ON CONFLICT (level) DO UPDATE SET players = lc.players + excluded.players
    RETURNING level, players
)
SELECT 'p' AS kind, n.player, n.old_level, COALESCE(u.level, i.level, n.old_level) AS level
FROM next n LEFT JOIN updated u ON u.player = n.player LEFT JOIN inserted i ON i.player = n.player
WHERE n.old_level IS NOT NULL OR i.player IS NOT NULL
UNION ALL
SELECT 'c', NULL, level, players FROM counted
)sql";

namespace {

// The shortest text that reads back as exactly `value`: the statement must do the pace's
// arithmetic on the same double as NextStoredLevel.
std::string ExactText(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) throw std::runtime_error("cannot write a number");
    return std::string(buffer, end);
}

}  // namespace

void WritePostgresBatch(SqlConnection& writer, std::vector<LevelWrite>& writes,
                        const LevelPace& pace, std::int64_t nowMs,
                        std::map<std::int32_t, std::int64_t>& levelDeltas) {
    // One row per player: the highest level asked for in the batch, which is where writing
    // them one after another would end.
    std::map<std::string, std::int32_t> wanted;
    for (const auto& w : writes) {
        auto [it, fresh] = wanted.emplace(w.player, w.requested);
        if (!fresh) it->second = std::max(it->second, w.requested);
    }
    const double msPerLevel = std::max(0.0, pace.secondsPerLevel * 1000.0);
    const auto burstMs = static_cast<std::int64_t>(pace.burst * msPerLevel);
    const std::string now = std::to_string(nowMs);
    const std::string enabled = pace.enabled ? "true" : "false";
    const std::string ms = ExactText(msPerLevel);
    const std::string burst = std::to_string(burstMs);

    std::map<std::string, std::int32_t> stored;
    std::vector<std::int32_t> emptied;
    // A player is missing from an answer only when another server inserted it meanwhile; the
    // next statement sees that row. Aborted transactions (deadlock) are run again too.
    constexpr int kAttempts = 4;
    for (int attempt = 0; !wanted.empty(); ++attempt) {
        if (attempt == kAttempts)
            throw std::runtime_error("PostgreSQL: " + std::to_string(wanted.size()) +
                                     " players still not written after " +
                                     std::to_string(kAttempts) + " statements");
        // Array literals: player ids are checked hex digits and levels are numbers, so
        // nothing in them needs quoting.
        std::string players = "{";
        std::string levels = "{";
        for (const auto& [player, level] : wanted) {
            if (players.size() > 1) {
                players += ',';
                levels += ',';
            }
            players += player;
            levels += std::to_string(level);
        }
        players += '}';
        levels += '}';
        SqlConnection::Rows rows;
        try {
            rows = writer.Run(Statement::WriteLevels, {players, levels, now, enabled, ms, burst});
        } catch (const RetryableError&) {
            continue;
        }
        for (const auto& row : rows) {
            if (row.at(0) == "c") {
                if (DatabaseNumber(row.at(3)) <= 0)
                    emptied.push_back(static_cast<std::int32_t>(DatabaseNumber(row.at(2))));
                continue;
            }
            const std::string& player = row.at(1);
            const auto level = static_cast<std::int32_t>(DatabaseNumber(row.at(3)));
            stored[player] = level;
            wanted.erase(player);
            if (row.at(2).empty()) {
                ++levelDeltas[level];
            } else if (const auto old = static_cast<std::int32_t>(DatabaseNumber(row.at(2)));
                       old != level) {
                --levelDeltas[old];
                ++levelDeltas[level];
            }
        }
    }
    for (auto it = levelDeltas.begin(); it != levelDeltas.end();)
        it = it->second == 0 ? levelDeltas.erase(it) : std::next(it);
    if (!emptied.empty()) {
        // Rare (the last player left a level): a second round trip that keeps the table to
        // the levels in use. Its failure loses nothing: an empty row counts no one.
        std::string list = "{";
        for (auto level : emptied) {
            if (list.size() > 1) list += ',';
            list += std::to_string(level);
        }
        list += '}';
        try {
            writer.Run(Statement::DropEmptyLevels, {list});
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("rank: empty level rows kept: ") + e.what());
        }
    }
    for (auto& w : writes) w.stored = stored.at(w.player);
}

}  // namespace inkworm::rank
