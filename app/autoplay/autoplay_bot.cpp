// autoplay_bot.cpp: the autoplay bot's play logic: scripted pointer gestures through the
// camera, the solution walk of a level, and the checks that judge a level.
#include "app/autoplay/autoplay_bot.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/preferences.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/levels/level_builder.hpp"
#include "game/scenes/level_setup.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm::autoplay {

namespace {

// Save replaces the whole map, so a later Load gives back exactly the last set saved, or an empty
// map before the first Save.
class MemoryPreferences : public engine::PreferenceBackend {
  public:
    engine::PreferenceMap Load() override { return stored_; }
    bool Save(const engine::PreferenceMap& values) override {
        stored_ = values;
        return true;
    }

  private:
    engine::PreferenceMap stored_;
};

glm::vec2 World(Vec2i v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace

std::vector<Vec2i> SolutionWalk(const CoilLevel& level) {
    std::vector<Vec2i> walk;
    if (!level.snake) return walk;
    // The list runs from head to tail, so it is read backwards: destinations A (head), B, C (tail)
    // come out as C, B, A. Null entries are skipped.
    for (auto it = level.snake->rbegin(); it != level.snake->rend(); ++it)
        if (*it) walk.push_back((*it)->destination);
    return walk;
}

void PrepareProcess() {
    // A second call returns before the backend is replaced, so preferences saved since the first
    // call are kept.
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    engine::Preferences::SetBackend(std::make_unique<MemoryPreferences>());
    RegisterGame();
    RegisterBoardScene();
}

// The frame is counted before the callback runs, so frames() read inside onFrame already includes
// it. The test is needed because calling an empty std::function throws.
void Bot::Step() {
    h_.Step();
    ++frames_;
    if (onFrame) onFrame();
}

// pointer_ stays in world units whatever the camera does, because DragThrough measures its steps
// from it. With no main camera the world point is passed on as the screen point.
void Bot::PressAt(glm::vec2 world) {
    pointer_ = world;
    const engine::Camera* camera = engine::Camera::main();
    h_.platform.Press(camera ? glm::vec2(camera->WorldToScreenPoint({world, 0})) : world);
    Step();
}

void Bot::MoveTo(glm::vec2 world) {
    pointer_ = world;
    const engine::Camera* camera = engine::Camera::main();
    h_.platform.MoveTo(camera ? glm::vec2(camera->WorldToScreenPoint({world, 0})) : world);
    Step();
}

void Bot::DragThrough(const std::vector<glm::vec2>& points, float step) {
    for (glm::vec2 target : points) {
        // The distance is measured again after each move, and the last move lands exactly on the
        // target, which ends the loop. With step 0.2 a target one unit away takes about five
        // frames; one already under the pointer takes none. The step must be above zero, or the
        // pointer would never arrive.
        for (float left = glm::distance(pointer_, target); left > 1e-4f;
             left = glm::distance(pointer_, target))
            MoveTo(left <= step ? target : pointer_ + (target - pointer_) * (step / left));
    }
}

void Bot::PressScreen(glm::vec2 screen) {
    // pointer_ is not updated here, so a drag has to begin with PressAt; otherwise DragThrough
    // would start from the last world position.
    h_.platform.Press(screen);
    Step();
}

void Bot::Release() {
    h_.platform.Release();
    Step();
}

bool Bot::PressKey(engine::Key key, bool shift) {
    // The controller is looked up again on each turn, since a stepped frame may change the scene.
    // If input is already open no frame is spent waiting; after 600 stepped frames it gives up
    // without having pressed anything.
    for (int waited = 0;; ++waited) {
        const InputController* input = engine::FindObjectOfType<InputController>();
        if (input && !input->isPause && !input->isHintPlaying) break;
        if (waited >= 600) return false;
        Step();
    }
    // Shift goes down before the key and comes up after it, so the frame that sees the key down
    // also sees Shift held. The second frame lets the release register before the next press.
    if (shift) h_.platform.KeyPress(engine::Key::Shift);
    h_.platform.KeyPress(key);
    Step();
    h_.platform.KeyRelease(key);
    if (shift) h_.platform.KeyRelease(engine::Key::Shift);
    Step();
    return true;
}

namespace {
// The key for a one-square step; the head takes arrows and WASD in turn so both are played.
engine::Key KeyFor(Vec2i d, bool letters) {
    // The sign of the step picks the key, with x tested first. Anything that is not left, right or
    // up falls through to down, so a zero step must be ruled out by the caller.
    if (d.x < 0) return letters ? engine::Key::A : engine::Key::Left;
    if (d.x > 0) return letters ? engine::Key::D : engine::Key::Right;
    if (d.y > 0) return letters ? engine::Key::W : engine::Key::Up;
    return letters ? engine::Key::S : engine::Key::Down;
}
}  // namespace

std::string Bot::KeyWalk(const std::vector<Vec2i>& squares) {
    for (std::size_t j = 0; j < squares.size(); ++j) {
        const Grid* grid = engine::FindObjectOfType<Grid>();
        if (!grid || !grid->snakeHead) return Describe("no snake to move");
        const Square head = grid->Rules().Head();
        // The direction is taken from where the rules put the head now: from (2,3) to (2,4) gives
        // (0,1), which is Up on even turns and W on odd ones.
        const Vec2i d{squares[j].x - head[0], squares[j].y - head[1]};
        // A repeated square gives 0 and a diagonal one 2; neither can be made with one key.
        if (std::abs(d.x) + std::abs(d.y) != 1)
            return Describe("walk square " + SquareText({squares[j].x, squares[j].y}) +
                            " is not next to the head");
        if (!PressKey(KeyFor(d, j % 2 == 1))) return Describe("input never resumed");
        // The key counts as taken only if the rules' head has moved by the time PressKey returns,
        // so a refused move stops the walk at its own square.
        if (grid->Rules().Head() != Square{squares[j].x, squares[j].y})
            return Describe("the key move to " + SquareText({squares[j].x, squares[j].y}) +
                            " was refused");
    }
    return {};
}

std::string Bot::KeyBackOut(const std::vector<Vec2i>& squares) {
    for (std::size_t j = 0; j < squares.size(); ++j) {
        const Grid* grid = engine::FindObjectOfType<Grid>();
        if (!grid || !grid->snakeHead) return Describe("no snake to move");
        const Square tail = grid->Rules().Tail();
        // Only turns 0, 3, 6 and so on use this direction; Backspace and Z carry none.
        const Vec2i d{squares[j].x - tail[0], squares[j].y - tail[1]};
        // Shift with the direction, Backspace and Z (which find the way back themselves) in turn.
        const bool ok = j % 3 == 0   ? PressKey(KeyFor(d, false), true)
                        : j % 3 == 1 ? PressKey(engine::Key::Backspace)
                                     : PressKey(engine::Key::Z);
        if (!ok) return Describe("input never resumed");
        // This also proves that Backspace and Z chose the expected square, not just some free one.
        if (grid->Rules().Tail() != Square{squares[j].x, squares[j].y})
            return Describe("backing the tail out to " + SquareText({squares[j].x, squares[j].y}) +
                            " was refused");
    }
    return {};
}

void Bot::Settle(int count) {
    for (int i = 0; i < count; ++i) Step();
}

std::string Bot::Describe(const std::string& what) const {
    std::ostringstream out;
    out << "level " << level_ << " frame " << frames_ << ": " << what;
    const Grid* grid = engine::FindObjectOfType<Grid>();
    if (!grid || !grid->snakeHead) return out.str() + " (no grid or snake)";
    out << "; entries";
    for (const Square& e : grid->Rules().Entries()) out << ' ' << SquareText(e);
    out << "; unpainted";
    // Places without a cell are skipped; any state other than Full is listed as unpainted.
    for (std::int32_t x = 0; x < grid->columns; ++x)
        for (std::int32_t y = 0; y < grid->rows; ++y)
            if (const GridCell* c = grid->CellAt(x, y); c && c->State() != CellState::Full)
                out << ' ' << SquareText({x, y});
    return out.str();
}

Grid* Bot::LoadLevel(const CoilLevel& level) {
    ActionController::Clear();
    h_.engine.LoadSceneNow(kBoardSceneName);
    // Set before the level is built, so that a message from Describe names the new level.
    level_ = level.number;
    return BuildLevelIntoScene(level);
}

LevelResult Bot::Play(const CoilLevel& level, const Options& options) {
    LevelResult result;
    result.level = level_ = level.number;
    const int startFrames = frames_;
    // Fills in the shared result and returns a copy. won is still false at each use, since it is
    // set only after the last check.
    auto fail = [&](const std::string& what) {
        result.detail = Describe(what);
        result.frames = frames_ - startFrames;
        return result;
    };
    Grid* grid = engine::FindObjectOfType<Grid>();
    if (!grid || !grid->snakeHead || !level.snake || level.snake->empty())
        return fail("level not built");
    // The scene may be reloaded under the bot (a restart asked for earlier): it then stops
    // rather than touch the old level's objects.
    const engine::Ref<Grid> gridAlive = grid;
    const engine::Ref<Snake> snakeAlive = grid->snakeHead;
    // Asked after the gestures have settled and before the entries are read, because `grid` and
    // `snake` themselves do not show that their objects have gone.
    auto gone = [&] { return !gridAlive || !snakeAlive; };
    Snake& snake = *grid->snakeHead;
    const LocationList& start = *level.snake;
    const std::vector<Vec2i> walk = SolutionWalk(level);
    const auto n = static_cast<int>(start.size());
    result.segments = n;
    Settle(1);

    auto headWorld = [&] { return glm::vec2(snake.gameObject().position()); };
    auto entryIs = [&](std::size_t k, Vec2i v) {
        return grid->Rules().Entry(k) == Square{v.x, v.y};
    };

    // A snake of one entry would give m = 0: no square to walk and no walk[m - 1] to check.
    if (options.undo && n >= 2) {
        // Head into the board for all but the last walk square, then back out by the tail.
        const int m = n - 1;
        if (options.keys) {
            const std::string why = KeyWalk(std::vector<Vec2i>(walk.begin(), walk.begin() + m));
            if (!why.empty()) return fail(why);
        } else {
            PressAt(headWorld());
            std::vector<glm::vec2> ahead;
            for (int j = 0; j < m; ++j) ahead.push_back(World(walk[static_cast<std::size_t>(j)]));
            DragThrough(ahead, options.step);
            Release();
        }
        Settle();
        if (gone()) return fail("the scene was reloaded during the play");
        if (!entryIs(0, walk[static_cast<std::size_t>(m - 1)]))
            return fail("head did not reach walk square " + std::to_string(m - 1));

        // The tail's squares over time: the snake's start from tail to head, then the walk.
        std::vector<Vec2i> trail;
        for (auto it = start.rbegin(); it != start.rend(); ++it) trail.push_back((*it)->vector);
        trail.insert(trail.end(), walk.begin(), walk.end());
        if (options.keys) {
            std::vector<Vec2i> back;
            // With n = 3 and m = 2 the trail is tail, middle, head, w0, w1, w2. After two moves
            // the tail stands on trail[2], the old head square, so backing out visits trail[1] and
            // then trail[0].
            for (int j = m - 1; j >= 0; --j) back.push_back(trail[static_cast<std::size_t>(j)]);
            const std::string why = KeyBackOut(back);
            if (!why.empty()) return fail(why);
        } else {
            std::vector<glm::vec2> back;
            for (int j = m - 1; j >= 0; --j)
                back.push_back(World(trail[static_cast<std::size_t>(j)]));
            // The last body part is the tail, so the drag that follows pulls the snake backwards.
            PressAt(glm::vec2(snake.snakeBodyPartList.back()->gameObject().position()));
            DragThrough(back, options.step);
            Release();
        }
        Settle();
        if (gone()) return fail("the scene was reloaded during the play");
        // Every entry is compared, not just the tail, so a snake that came back in another shape
        // fails too.
        for (std::size_t k = 0; k < start.size(); ++k)
            if (!entryIs(k, start[k]->vector))
                return fail("after the undo entry " + std::to_string(k) +
                            " is not on its start square");
        // On the starting board only the head's square counts as painted. The loop checks both
        // ways: that square must be Full and every other cell must not be.
        const Vec2i h0 = start[0]->vector;
        for (std::int32_t x = 0; x < grid->columns; ++x)
            for (std::int32_t y = 0; y < grid->rows; ++y) {
                const GridCell* c = grid->CellAt(x, y);
                if (!c) continue;
                const bool shouldBeFull = x == h0.x && y == h0.y;
                if ((c->State() == CellState::Full) != shouldBeFull)
                    return fail("after the undo square " + SquareText({x, y}) + " is " +
                                (shouldBeFull ? "not painted" : "still painted"));
            }
    }

    // A negative walkDone counts as 0. The size test comes next because walk[done - 1] is read
    // right after it.
    const auto done = static_cast<std::size_t>(std::max(options.walkDone, 0));
    if (done > walk.size()) return fail("more walk squares done than the walk has");
    if (done > 0 && !entryIs(0, walk[done - 1]))
        return fail("head is not on walk square " + std::to_string(done - 1));
    // When the hint has already covered the whole walk, neither branch runs and the board goes
    // straight to judgement.
    if (done < walk.size() && options.keys) {
        const std::string why = KeyWalk(
            std::vector<Vec2i>(walk.begin() + static_cast<std::ptrdiff_t>(done), walk.end()));
        if (!why.empty()) return fail(why);
    } else if (done < walk.size()) {
        PressAt(headWorld());
        std::vector<glm::vec2> path;
        for (std::size_t j = done; j < walk.size(); ++j) path.push_back(World(walk[j]));
        DragThrough(path, options.step);
        Release();
    }
    Settle();
    if (gone()) return fail("the scene was reloaded during the play");

    if (!entryIs(0, walk.back()))
        return fail("head did not reach the end of the walk " +
                    SquareText({walk.back().x, walk.back().y}));
    // The board's own verdict, as the game controller takes it.
    const rules::Verdict verdict = grid->Rules().Judge();
    // The order gives each failure its own message: a head that can still move, then unpainted
    // squares, and only then, with the board full, wrong colours.
    if (verdict.outcome == rules::Outcome::GoOn) return fail("head not boxed in");
    if (!verdict.boardFull) return fail("board not full");
    if (verdict.outcome != rules::Outcome::Won) return fail("colours do not match");
    result.won = true;
    result.frames = frames_ - startFrames;
    return result;
}

LevelResult Bot::Run(int number, const Options& options) {
    const std::shared_ptr<CoilLevel> level = LevelBuilder::levelFor(number);
    // LoadLevel is not reached without a level, and its null result means the build failed. The
    // shared pointer held here keeps the level alive while Play reads it by reference.
    if (!level || !LoadLevel(*level)) {
        LevelResult r;
        r.level = number;
        r.detail = "level " + std::to_string(number) + ": could not be built";
        return r;
    }
    return Play(*level, options);
}

}  // namespace inkworm::autoplay
