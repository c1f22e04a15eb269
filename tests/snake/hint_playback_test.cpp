// hint_playback_test.cpp: the hint on fixed and generated levels: a quarter of the way to a win
// played for the player from where the snake stands (backing out first what cannot win), more
// with each further hint, input handed back, and a state that the rest of the walk, the tail's
// undo and the judgement take up as if the player had dragged the snake.
#include "game/snake/hint_playback.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "game/levels/level_builder.hpp"
#include "game/rules/level_position.hpp"
#include "game/snake/hint_starter.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm::testing {
namespace {

glm::vec2 At(Vec2i v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

class HintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ActionController::HintStarted.Reset();
        ActionController::HintEnded.Reset();
    }
    void TearDown() override {
        ActionController::HintStarted.Reset();
        ActionController::HintEnded.Reset();
    }

    // Builds the level and notes, in one string, the pauses (T, F) and the hint's start and end.
    void Build(int number) {
        scene_ = std::make_unique<BoardScene>();
        events_.str("");
        // The scene load keeps the hint's listeners; the last level's would count twice.
        ActionController::HintStarted.Reset();
        ActionController::HintEnded.Reset();
        b().Build(LevelBuilder::levelFor(number));
        start_.clear();
        for (const LocationPtr& l : *b().level->snake) start_.push_back(l->vector);
        walk_.clear();
        for (const Square& w : rules::SolutionWalk(*b().level->snake))
            walk_.push_back({w[0], w[1]});
        n_ = static_cast<int>(start_.size());
        k_ = HintLength(n_);
        ActionController::PauseGame.Add(this, "log",
                                        [this](bool p) { events_ << (p ? 'T' : 'F'); });
        ActionController::HintStarted.Add(this, "log", [this] { events_ << 'S'; });
        ActionController::HintEnded.Add(this, "log", [this] { events_ << 'E'; });
    }
    // Starts the hint the way the game does and steps until it has ended.
    bool PlayHint(double seconds = 20) {
        if (!HintStarter::TryStart(*b().grid)) return false;
        const double end = b().h.engine.time() + seconds;
        while (b().h.engine.time() < end && events_.str().find('E') == std::string::npos)
            b().h.Step();
        return events_.str().find('E') != std::string::npos;
    }
    // The squares entry 0 has held and will hold: the start from tail to head, then the walk.
    Vec2i Path(int i) const {
        return i < n_ ? start_[static_cast<std::size_t>(n_ - 1 - i)]
                      : walk_[static_cast<std::size_t>(i - n_)];
    }
    bool Full(Vec2i v) const {
        const GridCell* c = b().grid->CellAt(v.x, v.y);
        return c && c->State() == CellState::Full;
    }
    void ExpectJudgedWon() {
        EXPECT_EQ(b().grid->Rules().Judge().outcome, rules::Outcome::Won) << b().State();
    }

    // A fresh scene per level: each counts its own hints.
    std::unique_ptr<BoardScene> scene_ = std::make_unique<BoardScene>();
    BoardScene& b() const { return *scene_; }
    std::vector<Vec2i> start_, walk_;
    int n_ = 0, k_ = 0;
    std::ostringstream events_;
};

TEST(HintLength, AQuarterOfTheSnakeHalvesToEvenButAtLeastOne) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1},  {2, 1},  {3, 1},  {4, 1},  {6, 2},
                                         {8, 2}, {10, 2}, {14, 4}, {18, 4}, {30, 8}, {54, 14}};
    for (auto [snake, k] : cases) EXPECT_EQ(HintLength(snake), k) << snake;
}

TEST_F(HintTest, PlaysTheFirstQuarterOfTheWalkAndTheRestOfTheWalkWins) {
    for (int number : {2, 3, 9, 40, 150, 400, 700}) {
        SCOPED_TRACE("level " + std::to_string(number));
        Build(number);
        ASSERT_GE(k_, 1);
        b().h.Seconds(0.7);
        Near(b().HeadPos(), At(start_[0]), b().State());  // the hint waits before it moves
        ASSERT_TRUE(PlayHint()) << b().State();
        EXPECT_EQ(events_.str(), "TSFE");

        // The head on walk square k - 1, every entry where a drag there would have put it,
        // each body segment on its entry.
        for (int j = 0; j < n_; ++j) {
            const Vec2i v = Path(n_ - 1 - j + k_);
            EXPECT_EQ(b().Entry(static_cast<std::size_t>(j)), (Square{v.x, v.y}))
                << j << b().State();
            if (j > 0) Near(b().SegmentPos(static_cast<std::size_t>(j - 1)), At(v), b().State());
        }
        Near(b().HeadPos(), At(walk_[static_cast<std::size_t>(k_ - 1)]), b().State());
        for (int j = 0; j < n_; ++j)
            EXPECT_EQ(Full(walk_[static_cast<std::size_t>(j)]), j < k_) << "walk square " << j;
        EXPECT_TRUE(Full(start_[0]));
        EXPECT_EQ(b().PaintedCount(), k_ + 1);
        // Another may follow.
        EXPECT_TRUE(HintStarter::CanStart(*b().grid));

        b().Press(b().HeadPos());
        std::vector<glm::vec2> rest;
        for (int j = k_; j < n_; ++j) rest.push_back(At(walk_[static_cast<std::size_t>(j)]));
        b().Walk(rest);
        b().Release();
        b().Settle();
        ExpectJudgedWon();
    }
}

TEST_F(HintTest, TheTailUndoesTheHintBackToTheStart) {
    for (int number : {2, 40}) {
        SCOPED_TRACE("level " + std::to_string(number));
        Build(number);
        ASSERT_TRUE(PlayHint()) << b().State();
        b().Press(b().TailPos());
        std::vector<glm::vec2> back;
        for (int i = k_ - 1; i >= 0; --i) back.push_back(At(Path(i)));
        b().Walk(back);
        b().Release();
        b().Settle();
        for (int j = 0; j < n_; ++j) {
            const Vec2i v = start_[static_cast<std::size_t>(j)];
            EXPECT_EQ(b().Entry(static_cast<std::size_t>(j)), (Square{v.x, v.y}))
                << j << b().State();
        }
        Near(b().TailPos(), At(start_.back()), b().State());
        // Only the head's starting square, painted by its first step, stays painted.
        EXPECT_EQ(b().PaintedCount(), 1) << b().State();
        EXPECT_TRUE(Full(start_[0]));

        // And the whole walk from there still wins.
        b().Press(b().HeadPos());
        std::vector<glm::vec2> all;
        for (Vec2i v : walk_) all.push_back(At(v));
        b().Walk(all);
        b().Release();
        b().Settle();
        ExpectJudgedWon();
    }
}

TEST_F(HintTest, GoesOnFromAHalfPlayedPositionAndEachFurtherHintShowsMore) {
    Build(40);
    ASSERT_GE(n_, 8);
    // Half the walk played by hand and let go: the hint goes on from there, nothing undone.
    const int half = n_ / 2;
    b().Press(b().HeadPos());
    std::vector<glm::vec2> first;
    for (int j = 0; j < half; ++j) first.push_back(At(walk_[static_cast<std::size_t>(j)]));
    b().Walk(first);
    b().Release();
    b().Settle();
    const int painted = b().PaintedCount();
    ASSERT_TRUE(PlayHint()) << b().State();
    Near(b().HeadPos(), At(walk_[static_cast<std::size_t>(half + k_ - 1)]), b().State());
    EXPECT_EQ(b().PaintedCount(), painted + k_);
    // The second hint of the level shows two quarters, as far as the walk goes.
    events_.str("");
    ASSERT_TRUE(PlayHint()) << b().State();
    const int reached = std::min(n_, half + k_ + 2 * k_);
    Near(b().HeadPos(), At(walk_[static_cast<std::size_t>(reached - 1)]), b().State());
}

TEST_F(HintTest, BacksOutWhatCannotWinAndNoMoreThenShowsTheWay) {
    // The playground: two rows of four over the corridor, entered upward at (0, 1). Up, right,
    // up leaves the head on (1, 2) between the corner (0, 2) and the rest of the board: only
    // backing out one square saves the level.
    b().Build(Playground());
    ActionController::HintEnded.Add(this, "log", [this] { events_ << 'E'; });
    b().Press(b().HeadPos());
    b().Walk({{0, 1}, {1, 1}, {1, 2}});
    b().Release();
    b().Settle();
    ASSERT_EQ(b().Entry(0), (Square{1, 2})) << b().State();
    ASSERT_FALSE(rules::FindSolution(b().grid->Rules(), 100000));
    const rules::HintPlan plan = PlanHint(*b().grid);
    EXPECT_EQ(plan.backSteps, 1u);
    ASSERT_TRUE(PlayHint()) << b().State();
    // Backed out to (1, 1), then one square (a quarter of four) on the way that wins.
    EXPECT_EQ(b().Entry(0), (Square{2, 1})) << b().State();
    EXPECT_TRUE(rules::FindSolution(b().grid->Rules(), 100000)) << b().State();
    EXPECT_EQ(b().grid->Rules().StepsTaken(), 3u) << b().State();
}

}  // namespace
}  // namespace inkworm::testing
