// monkey.cpp: the monkey's gestures, the level plan (some chaos, then a restart and a clean
// solve so that many levels are played) and the per-frame invariant checks.
#include "tests/monkey/monkey.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/autoplay/flow_bot.hpp"
#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_cell.hpp"
#include "game/data/player_data.hpp"
#include "game/debug/debug.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/snake/hint_starter.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm::monkey {
namespace {

// A small generator of our own, so a seed means the same run with every standard library.
class Rng {
  public:
    // The shifts and xors in Next can never leave a state of zero, so the + 1 is what makes seed 0
    // usable: it starts from state 1.
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Every draw advances the one shared state. Adding, dropping or reordering a draw anywhere
    // therefore changes the rest of the run for a given seed.
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero; TapButton returns early
    // on an empty list for that reason.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is
    // 16777215/16777216 and rounding never brings it up to 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    bool Chance(float p) { return Unit() < p; }

  private:
    std::uint64_t state_;
};

// Plays the game through the simulated platform, alternating random gestures with a clean solve by
// the bot. Frames are stepped through the bot, whose onFrame hook leads to Check, so the
// invariants are watched during chaos, waits and solves alike.
class Monkey {
  public:
    explicit Monkey(const Config& config)
        : config_(config), rng_(config.seed), flow_(h_), bot_(flow_.bot()) {}

    // The scene subscription and the frame hook are in place before Boot, so the first scene is
    // listened to and checked as well. Both capture this, so they are taken off again before the
    // monkey goes away. The frame budget is tested only between levels and before a solve, so a
    // run can end somewhat past config_.frames.
    Report Run() {
        engine::PlatformFacts android;
        android.name = "android";
        android.isAndroid = true;
        android.isMobile = true;
        h_.platform.SetFacts(android);
        const int loaded =
            engine::Scenes::Loaded().Subscribe([this](const std::string&) { OnSceneLoaded(); });
        bot_.onFrame = [this] { Check(); };

        std::string why;
        if (!flow_.Boot(PlayerData::LevelNumber(), why)) Fail(why);
        while (report_.ok && report_.frames < config_.frames) PlayOneLevel();
        bot_.onFrame = nullptr;
        engine::Scenes::Loaded().Unsubscribe(loaded);
        return report_;
    }

  private:
    // Looked up afresh each time, because a scene load replaces the controller and its grid. Null
    // means there is no controller or grid at the moment, and callers must allow for it.
    Grid* CurrentGrid() const {
        const GameController* gc = GameController::Instance.get();
        return gc ? gc->grid : nullptr;
    }

    // The hub is cleared at every load, so the monkey listens again in each new scene.
    void OnSceneLoaded() {
        // Both flags excuse a paused input in Check. Left over from the previous scene, they would
        // hide a pause that has no cause in the new one.
        judged_ = false;
        hint_ = false;
        ActionController::LevelEnded.Add(this, "monkey", [this](int n, bool win) {
            judged_ = true;
            if (config_.verbose)
                std::printf("level %d %s at frame %lld\n", n, win ? "won" : "failed",
                            static_cast<long long>(report_.frames));
        });
        // Unpausing is taken as the hint handing input back. Check sets the flag again on the same
        // or the next frame if the hint is in fact still running.
        ActionController::PauseGame.Add(this, "monkey", [this](bool pause) {
            if (!pause) hint_ = false;
        });
        ActionController::LevelLoaded.Add(this, "monkey", [this](int n) {
            ++report_.levelsStarted;
            if (config_.verbose)
                std::printf("level %d started at frame %lld\n", n,
                            static_cast<long long>(report_.frames));
        });
    }

    // Only the first failure is kept, since later ones are often its consequences. The state is
    // gathered right here, while the game still stands as it did when the rule broke.
    void Fail(const std::string& what) {
        if (!report_.ok) return;
        report_.ok = false;
        std::ostringstream out;
        out << "seed " << config_.seed << " level " << PlayerData::LevelNumber() << " frame "
            << report_.frames << ": " << what << State();
        report_.failure = out.str();
    }

    // Shows the values that Check bases its verdicts on. It may be called between scenes, so a
    // missing input controller prints as 0 and a missing snake leaves out the entries.
    std::string State() const {
        std::ostringstream out;
        const Grid* grid = CurrentGrid();
        const InputController* input = engine::FindObjectOfType<InputController>();
        out << "; paused " << (input && input->isPause) << ", grabbed "
            << (input && input->draggedFigure) << ", dialogs " << Dialog::activeDialogs.size()
            << ", fading " << Initiate::areWeFading << ", judged " << judged_;
        if (grid && grid->snakeHead) {
            out << "; entries";
            for (const Square& e : grid->Rules().Entries()) out << ' ' << SquareText(e);
        }
        return out.str();
    }

    // ---- the invariants, after every frame ----------------------------------------------

    void Check() {
        // Counted before anything can return, since the main loop and the settling wait in
        // PlayOneLevel both measure progress by this number.
        ++report_.frames;
        if (!report_.ok) return;
        if (config_.trace && PlayerData::LevelNumber() != lastNumber_) {
            lastNumber_ = PlayerData::LevelNumber();
            std::printf("stored level %d at frame %lld\n", lastNumber_,
                        static_cast<long long>(report_.frames));
        }
        // Tested before the look-up of the scene's objects, so that an error logged during a scene
        // change fails the run too. The loop quotes the first error line.
        if (log_.Count(engine::LogLevel::Error) > 0) {
            for (const engine::LogLine& line : log_.Lines())
                if (line.level == engine::LogLevel::Error)
                    return Fail("an error was logged: " + line.text);
        }
        const InputController* input = engine::FindObjectOfType<InputController>();
        Grid* grid = CurrentGrid();
        if (!input || !grid) return;  // between scenes
        const bool grabbed = static_cast<bool>(input->draggedFigure);
        // A hint runs from its start (the button, or the rerun at level start) until it hands
        // input back.
        if (const HintStarter* starter = grid->gameObject().GetComponent<HintStarter>();
            starter && starter->hintRunning)
            hint_ = true;

        // Neighbouring entries must differ by one step on one axis: (2,1) and (2,2) pass, while
        // (2,1) and (3,2) add up to 2 and fail. Starting at k = 1 lets an empty or one-entry snake
        // through. A drag or hint may be moving the snake, so it is left alone then.
        if (grid->snakeHead && !grabbed && !hint_) {
            const std::vector<Square> entries = grid->Rules().Entries();
            for (std::size_t k = 1; k < entries.size(); ++k) {
                const Square& a = entries[k - 1];
                const Square& b = entries[k];
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) != 1)
                    return Fail("entries " + std::to_string(k - 1) + " and " + std::to_string(k) +
                                " are not side neighbours");
            }
        }
        if (grid->snakeHead && !grabbed && !hint_) {
            if (const std::string off = SegmentOffItsEntry(*grid->snakeHead); !off.empty())
                return Fail(off);
        } else {
            // With nothing remembered, the first frame after a release or hint cannot count as
            // still; at least one more frame with the same positions is needed.
            resting_.clear();
        }
        for (GridCell* cell : engine::FindObjectsOfType<GridCell>(true)) {
            // Segments keep a state of their own; the board's painting is on its cells.
            if (cell->State() != CellState::Full || dynamic_cast<SnakeCells*>(cell)) continue;
            // The full cell must be the very object the grid finds at its coordinates. This
            // catches a painted cell that the board no longer knows, or one whose coordinates no
            // longer match its place.
            const Square& at = cell->gridCoordinates;
            if (grid->CellAt(at[0], at[1]) != cell)
                return Fail("a painted cell at " + SquareText(at) +
                            " is not the board's cell there");
        }
        // A stack entry with nothing on screen keeps play paused for good: every entry must
        // stand for a dialog that is shown (or still fading out).
        const bool dialogShown =
            std::any_of(Dialog::dialogs.begin(), Dialog::dialogs.end(),
                        [](Dialog* d) { return d->gameObject().activeSelf(); });
        // Only a stack without a visible dialog fails. A dialog on screen with an empty stack
        // passes, as it may still be fading out, and a scene fade excuses both.
        if (!dialogShown && !Initiate::areWeFading && !Dialog::activeDialogs.empty())
            return Fail("the dialog stack holds " + std::to_string(Dialog::activeDialogs.size()) +
                        " entries with no dialog on screen");
        // These are all the accepted reasons for a pause. A new feature that pauses input by other
        // means has to be added here, or the monkey will report it. A verdict counts until the
        // next scene load clears judged_.
        if (input->isPause && Dialog::activeDialogs.empty() && !Initiate::areWeFading && !judged_ &&
            !hint_)
            return Fail("input is paused with no dialog, verdict, fade or hint under way");
    }

    // Once the snake has come to rest after a release (no object moved since the last frame),
    // every segment stands on its own entry: a segment left a square apart can never be
    // dragged right again.
    std::string SegmentOffItsEntry(const Snake& snake) {
        // The head goes first, so index k here matches Entry(k) in the rules. A null segment is
        // skipped, which makes the list shorter than Length() and so puts off the comparison
        // below.
        std::vector<glm::vec2> now{glm::vec2(snake.gameObject().position())};
        for (const SnakeCells* segment : snake.snakeBodyPartList)
            if (segment) now.emplace_back(segment->gameObject().position());
        // An exact comparison is meant: any movement at all, however small, means the snake has
        // not come to rest. The new positions are stored before the early return, so the next
        // frame always compares with this one.
        const bool still = now == resting_;
        resting_ = now;
        if (!still || now.size() != snake.Rules().Length()) return {};
        for (std::size_t k = 0; k < now.size(); ++k) {
            const Square e = snake.Rules().Entry(k);
            // One square is one world unit, so an entry's coordinates are also its position. For
            // entry (2,1), a segment at x = 2.0005 is within tolerance and one at x = 2.002 is
            // not.
            if (std::fabs(now[k].x - static_cast<float>(e[0])) > 1e-3f ||
                std::fabs(now[k].y - static_cast<float>(e[1])) > 1e-3f)
                return "segment " + std::to_string(k) + " rests at (" + std::to_string(now[k].x) +
                       "," + std::to_string(now[k].y) + "), off its entry " + SquareText(e);
        }
        return {};
    }

    // ---- gestures --------------------------------------------------------------------------

    glm::vec2 ScreenOf(glm::vec2 world) const {
        // Without a camera the world point is passed on unchanged, so a press between scenes still
        // has somewhere to go.
        const engine::Camera* camera = engine::Camera::main();
        return camera ? glm::vec2(camera->WorldToScreenPoint({world, 0})) : world;
    }

    // A point near the snake's head or tail, where presses do the most.
    glm::vec2 NearSnake() {
        // Picks the head in about 7 of 10 calls, otherwise the last segment. The emptiness test
        // must come first, because back() on an empty list is undefined.
        const Grid* grid = CurrentGrid();
        if (!grid || !grid->snakeHead || grid->snakeHead->snakeBodyPartList.empty())
            return RandomScreen();
        const Snake& snake = *grid->snakeHead;
        const glm::vec2 end =
            rng_.Chance(0.7f) ? glm::vec2(snake.gameObject().position())
                              : glm::vec2(snake.snakeBodyPartList.back()->gameObject().position());
        // Each offset lies within 0.4 of the centre of a square one unit wide, so the point stays
        // on the chosen square. It is added before the conversion because it is in world units.
        return ScreenOf(end + glm::vec2(rng_.Unit() - 0.5f, rng_.Unit() - 0.5f) * 0.8f);
    }

    glm::vec2 RandomScreen() {
        const glm::vec2 size(h_.platform.ScreenSize());
        return {rng_.Unit() * size.x, rng_.Unit() * size.y};
    }

    // The gestures advance time through here. Stepping the engine directly would bypass the hook
    // that counts and checks frames.
    void Frame() { bot_.Settle(1); }

    // pointer_ and held_ mirror what the platform was told, and ChaosStep relies on them. Press,
    // MoveTo and Release each run one frame, so the game sees every event separately rather than a
    // press and release at once.
    void Press(glm::vec2 screen) {
        pointer_ = screen;
        held_ = true;
        h_.platform.Press(screen);
        Frame();
    }
    void MoveTo(glm::vec2 screen) {
        pointer_ = screen;
        h_.platform.MoveTo(screen);
        Frame();
    }
    void Release() {
        held_ = false;
        h_.platform.Release();
        Frame();
    }

    // Buttons without a RectBox are left out because the press aims at the centre of that box.
    // With none left it still spends a frame, so a chaos step always moves time on.
    void TapButton() {
        std::vector<const engine::Button*> buttons;
        for (const engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject().GetComponent<engine::RectBox>()) buttons.push_back(b);
        if (buttons.empty()) return Frame();
        const engine::Button& b =
            *buttons[static_cast<std::size_t>(rng_.Below(static_cast<int>(buttons.size())))];
        if (config_.trace)
            std::printf("tap %s at frame %lld\n", b.gameObject().name().c_str(),
                        static_cast<long long>(report_.frames));
        // The button is not touched after this call, since the frame run by Press could load
        // another scene and destroy it.
        Press(b.gameObject().GetComponent<engine::RectBox>()->frame().Center());
        // About one press in five stays down, so the following chaos steps drag away from the
        // button.
        if (rng_.Chance(0.8f)) Release();
    }

    void BackKey() {
        h_.platform.KeyPress(engine::Key::Back);
        // The key is held for 1 to 3 frames, and one more frame follows its release.
        for (int i = 1 + rng_.Below(3); i > 0; --i) Frame();
        h_.platform.KeyRelease(engine::Key::Back);
        Frame();
    }

    void ChaosStep() {
        // With the pointer down, the roll gives 12% release, 8% a jump to a random point and 80% a
        // small drag.
        if (held_) {
            const int roll = rng_.Below(100);
            if (roll < 12) return Release();
            if (roll < 20) return MoveTo(RandomScreen());
            // Small steps drag the snake; a unit is a few dozen pixels here.
            const float reach = rng_.Chance(0.8f) ? 12.f : 60.f;
            // Unit() - 0.5 doubled lies between -1 and 1, so each axis moves by at most reach: 12
            // pixels in four cases of five, otherwise 60. It starts from the last pointer
            // position, so the drag wanders on as one path.
            return MoveTo(pointer_ +
                          glm::vec2(rng_.Unit() - 0.5f, rng_.Unit() - 0.5f) * 2.f * reach);
        }
        // With the pointer up: 30% press near the snake, 10% press anywhere, 8% a button, 2% the
        // back key, and otherwise an idle frame, which gives animations and fades time to run.
        const int roll = rng_.Below(100);
        if (roll < 30) return Press(NearSnake());
        if (roll < 40) return Press(RandomScreen());
        if (roll < 48) return TapButton();
        if (roll < 50) return BackKey();
        return Frame();
    }

    // ---- the level plan ----------------------------------------------------------------------

    bool SnakeAtStart() const {
        // Compares the entries in order, head first, with the level's starting list. Missing data
        // counts as not at the start, which makes the caller reload the level.
        const Grid* grid = CurrentGrid();
        if (!grid || !grid->snakeHead || !grid->allSnakePos) return false;
        const std::vector<Square> entries = grid->Rules().Entries();
        const LocationList& start = *grid->allSnakePos;
        // Must precede the loop, which indexes both lists by the same k.
        if (entries.size() != start.size()) return false;
        for (std::size_t k = 0; k < start.size(); ++k)
            if (entries[k] != Square{start[k]->vector.x, start[k]->vector.y}) return false;
        return true;
    }

    bool WaitPlayable(double seconds) {
        return flow_.StepUntil([] { return autoplay::FlowBot::Playable(); }, seconds);
    }

    // One round: chaos, back to a playable state, a reload if the snake was moved, then a solve by
    // the bot. Each stage returns as soon as a check has failed, so no further play blurs the
    // report.
    void PlayOneLevel() {
        // Gives 30 to 929 steps. A step is not a frame: a back key alone takes 2 to 4.
        for (int left = 30 + rng_.Below(900); left > 0 && report_.ok; --left) ChaosStep();
        if (!report_.ok) return;
        if (held_) Release();
        // The developer panel covers the board and is no dialog: leave it as its close button
        // does, which reloads the scene with whatever level it left stored.
        if (Debug* debug = engine::FindObjectOfType<Debug>();
            debug && debug->debugScreen && debug->debugScreen->activeSelf())
            debug->Close();
        if (!WaitPlayable(5)) {
            // A dialog opened by the chaos waits for an answer that nobody will give, so it is
            // closed only after the game has had 5 seconds to come back by itself.
            Dialog::CloseAllDialogs();
            if (!WaitPlayable(10)) return Fail("the game did not come back to play");
        }
        // A restart asked for in the chaos lands half a second later: let it.
        if (!flow_.StepUntil(
                [this, gc = GameController::Instance, since = report_.frames]() mutable {
                    // A reference, not an address: a new controller may take the old one's.
                    if (GameController::Instance.get() != gc.get() ||
                        !autoplay::FlowBot::Playable()) {
                        // Any change of controller or unplayable moment restarts the count. If
                        // play began at frame 1000 and breaks at 1030, the wait ends at 1090 at
                        // the earliest, once 60 frames have passed undisturbed.
                        gc = GameController::Instance;
                        since = report_.frames;
                    }
                    return report_.frames - since >= 60;
                },
                10))
            return Fail("the game did not settle into play");
        if (!SnakeAtStart()) {
            // What the restart dialog does: reload the level as it started.
            const engine::Ref<GameController> before = GameController::Instance;
            GameController::Instance->LoadLevel();
            if (!flow_.StepUntil(
                    [before] {
                        // Being playable is not enough, as the old scene may still be so right
                        // after LoadLevel. A different controller shows that the reload has really
                        // happened.
                        return GameController::Instance.get() != before.get() &&
                               autoplay::FlowBot::Playable();
                    },
                    10))
                return Fail("the restart did not reload a playable level");
        }
        // The waits above also use up frames, so the budget is tested again before a whole solve
        // is begun.
        if (report_.frames >= config_.frames || !report_.ok) return;
        // Check runs during the solve too. A rule broken on the way is tested before the result,
        // so such a level is not counted as won.
        const autoplay::LevelResult r = flow_.PlayCurrent({});
        if (!report_.ok) return;
        if (!r.won) return Fail("the bot lost a fresh level: " + r.detail);
        ++report_.levelsWon;
        if (config_.verbose)
            std::printf("level %d won at frame %lld\n", r.level,
                        static_cast<long long>(report_.frames));
    }

    Config config_;
    Report report_;
    Rng rng_;
    engine::LogCapture log_;
    // Members are built in the order declared here: flow_ needs h_, and bot_ refers to the bot
    // that flow_ hands out. Moving these lines would use an object before it exists.
    engine::HeadlessEngine h_;
    autoplay::FlowBot flow_;
    autoplay::Bot& bot_;
    glm::vec2 pointer_{0, 0};
    bool held_ = false;
    int lastNumber_ = 0;
    bool judged_ = false;
    bool hint_ = false;
    // Head and segment positions as of the previous frame; empty when there is nothing valid to
    // compare with.
    std::vector<glm::vec2> resting_;
};

}  // namespace

// Each call builds its own engine, random generator and report, and the report is copied out
// before they are destroyed.
Report Run(const Config& config) {
    return Monkey(config).Run();
}

}  // namespace inkworm::monkey
