// solver.cpp: a depth-first search for a winning walk, pruned by what the end must look like
// (each square's colour where a body segment will rest on it, every unpainted cell reachable,
// at most one dead end), and the hint's plan.
#include "game/rules/solver.hpp"

#include <algorithm>

namespace inkworm::rules {

namespace {

class Search {
  public:
    Search(const Position& p, std::size_t budget) : p_(p), budget_(budget) {}

    std::optional<std::vector<Square>> Run() {
        if (!EndsFit()) return std::nullopt;
        if (Dfs()) return walk_;
        return std::nullopt;
    }

  private:
    // The cells the head has still to enter: every unpainted one but its own square (which the
    // first step paints).
    std::size_t Left() const {
        return p_.CellCount() - p_.PaintedCount() - (p_.Painted(p_.Head()) ? 0 : 1);
    }
    bool Open(const Square& s) const {
        return p_.HasCell(s) && !p_.Painted(s) && p_.EntryAt(s) < 0;
    }

    // With `left` steps to go, entry j ends as entry j + left: where that is a body segment,
    // the square must have its colour.
    bool EndsFit() const {
        const std::size_t left = Left();
        for (std::size_t j = 0; j < p_.Length() && j + left < p_.Length(); ++j)
            if (j + left >= 1 && p_.CellColour(p_.Entry(j)) != p_.SegmentColour(j + left))
                return false;
        return true;
    }

    // Every unpainted cell reachable from the head through unpainted cells, and at most one of
    // them with a single way in (the walk's end).
    bool StillWhole() const {
        std::vector<Square> stack{p_.Head()}, seen{p_.Head()};
        while (!stack.empty()) {
            const Square s = stack.back();
            stack.pop_back();
            for (const Square& d : kDirections) {
                const Square n = Plus(s, d);
                if (!Open(n) || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
                seen.push_back(n);
                stack.push_back(n);
            }
        }
        if (seen.size() - 1 != Left()) return false;
        int deadEnds = 0;
        for (std::size_t i = 1; i < seen.size(); ++i) {
            int ways = 0;
            for (const Square& d : kDirections) {
                const Square n = Plus(seen[i], d);
                if (Open(n) || n == p_.Head()) ++ways;
            }
            if (ways <= 1 && ++deadEnds > 1) return false;
        }
        return true;
    }

    bool Dfs() {
        if (Left() == 0) {
            Position done = p_;
            done.Settle();
            return done.Judge().outcome == Outcome::Won;
        }
        if (tried_++ >= budget_ || !StillWhole()) return false;
        for (const Square& d : kDirections) {
            const Square to = Plus(p_.Head(), d);
            if (!Open(to)) continue;
            const std::size_t left = Left() - 1;
            // The square entered now ends under entry `left`.
            if (left >= 1 && left < p_.Length() && p_.CellColour(to) != p_.SegmentColour(left))
                continue;
            if (!p_.StepHead(d).moved()) continue;
            walk_.push_back(to);
            if (Dfs()) return true;
            walk_.pop_back();
            p_.Undo();
        }
        return false;
    }

    Position p_;
    std::size_t budget_;
    std::size_t tried_ = 0;
    std::vector<Square> walk_;
};

bool BeginsWith(const std::vector<Square>& path, std::size_t from,
                const std::vector<Square>& walk) {
    if (path.size() - from > walk.size()) return false;
    return std::equal(path.begin() + static_cast<std::ptrdiff_t>(from), path.end(), walk.begin());
}

}  // namespace

std::optional<std::vector<Square>> FindSolution(const Position& p, std::size_t budget) {
    if (p.Length() == 0) return std::nullopt;
    return Search(p, budget).Run();
}

HintPlan PlanHint(const Position& p, const std::vector<Square>& walk, std::size_t budget) {
    HintPlan plan;
    if (p.Length() == 0) return plan;
    Position q = p;
    for (;;) {
        if (BeginsWith(q.Path(), q.Length(), walk)) {
            plan.ahead.assign(walk.begin() + static_cast<std::ptrdiff_t>(q.StepsTaken()),
                              walk.end());
            // The level's walk is only trusted as far as the rules take it.
            Position check = q;
            for (std::size_t i = 0; i < plan.ahead.size(); ++i)
                if (!check.StepHead(Minus(plan.ahead[i], check.Head())).moved()) {
                    plan.ahead.resize(i);
                    break;
                }
            if (!plan.ahead.empty() || check.Judge().outcome == Outcome::Won) return plan;
        }
        if (auto found = FindSolution(q, budget)) {
            plan.ahead = std::move(*found);
            return plan;
        }
        if (!q.BackTail().moved()) break;
        ++plan.backSteps;
    }
    plan = {};
    return plan;
}

}  // namespace inkworm::rules
