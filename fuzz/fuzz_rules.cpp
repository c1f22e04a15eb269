// fuzz_rules.cpp: random moves on generated levels through the rules: after every move no two
// segments share a square, neighbouring segments share an edge, the painted cells are exactly
// the cells the head's walk covers, the verdict agrees with the board, and the move's undo
// gives back the position before it. The first four bytes pick the level, each later byte a
// move (head or tail toward one of four directions, the tail's way back, letting go, undo).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

#include "fuzz/fuzz_check.hpp"
#include "game/levels/level_builder.hpp"
#include "game/rules/level_position.hpp"

namespace {

using inkworm::Square;
using namespace inkworm::rules;

void CheckInvariants(const Position& p) {
    const std::vector<Square> entries = p.Entries();
    FUZZ_CHECK(entries.size() == p.Length());
    const std::set<Square> distinct(entries.begin(), entries.end());
    FUZZ_CHECK(distinct.size() == entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        FUZZ_CHECK(p.InArray(entries[k]));
        if (k > 0) FUZZ_CHECK(inkworm::SideNeighbours(entries[k - 1], entries[k]));
    }
    FUZZ_CHECK(p.HasCell(p.Head()));
    // Painted: every cell the head has left on its walk from its starting square on, and its
    // own square once it has been let go there.
    std::set<Square> walked;
    const auto& path = p.Path();
    for (std::size_t i = p.Length() - 1; i + 1 < path.size(); ++i)
        if (p.HasCell(path[i])) walked.insert(path[i]);
    if (p.HeadPainted()) walked.insert(p.Head());
    const std::vector<Square> painted = p.PaintedCells();
    FUZZ_CHECK(std::set<Square>(painted.begin(), painted.end()) == walked);
    FUZZ_CHECK(painted.size() == p.PaintedCount());
    for (std::size_t i = 1; i < path.size(); ++i)
        FUZZ_CHECK(inkworm::SideNeighbours(path[i - 1], path[i]));
    const Verdict v = p.Judge();
    FUZZ_CHECK(v.boardFull == (p.PaintedCount() == p.CellCount()));
    if (v.outcome == Outcome::Won) FUZZ_CHECK(v.boardFull && v.segments.empty());
    if (v.outcome == Outcome::GoOn) FUZZ_CHECK(!v.cells.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t pick = 0;
    std::memcpy(&pick, data, 4);
    // The game's own levels: the fixed first two and generated ones up to 3000.
    const auto level = inkworm::LevelBuilder::levelFor(static_cast<std::int32_t>(pick % 3000) + 1);
    FUZZ_CHECK(level && level->field && level->snake);
    std::string error;
    auto start = StartPosition(*level->field, *level->snake, &error);
    if (!start) {
        std::fprintf(stderr, "level %u: %s\n", pick % 3000 + 1, error.c_str());
        std::abort();
    }
    Position p = *start;
    CheckInvariants(p);
    for (std::size_t i = 4; i < size; ++i) {
        const Position before = p;
        const std::size_t depth = p.UndoDepth();
        const std::uint8_t op = data[i] % 11;
        bool changed = false;
        if (op < 4)
            changed = p.StepHead(kDirections[op]).moved();
        else if (op < 8)
            changed = p.StepTail(kDirections[op - 4]).moved();
        else if (op == 8)
            changed = p.BackTail().moved();
        else if (op == 9)
            changed = p.Settle();
        else
            changed = p.Undo();
        CheckInvariants(p);
        if (op == 10) continue;
        FUZZ_CHECK(p.UndoDepth() == depth + (changed ? 1 : 0));
        if (!changed) {
            FUZZ_CHECK(p == before);
            continue;
        }
        Position undone = p;
        FUZZ_CHECK(undone.Undo());
        FUZZ_CHECK(undone == before);
        FUZZ_CHECK(undone.PaintedCount() == before.PaintedCount());
    }
    return 0;
}
