// flow_bot.cpp: the --flow mode of the autoplay bot: the real boot and play scene, with the
// game controller judging each level and the fade carrying the game to the next.
#include "app/autoplay/flow_bot.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#ifndef __EMSCRIPTEN__
#include "engine/backends/curl/web_request_curl.hpp"
#endif
#include "engine/core/find.hpp"
#include "engine/services/preferences.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/data/rank_reporter.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/levels/level_numbers.hpp"
#include "game/rules/level_position.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/hint_playback.hpp"
#include "game/snake/hint_starter.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/play_screen.hpp"

namespace inkworm::autoplay {

bool FlowBot::Playable() {
    const GameController* gc = GameController::Instance.get();
    if (!gc || !gc->grid || !gc->grid->snakeHead || Initiate::areWeFading) return false;
    if (!Dialog::activeDialogs.empty()) return false;
    const InputController* input = engine::FindObjectOfType<InputController>();
    return input && !input->isPause;
}

bool FlowBot::StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = h_.engine.time() + seconds;
    while (!done()) {
        if (h_.engine.time() >= end) return false;
        bot_.Settle(1);
    }
    return true;
}

int FlowBot::RunHint(double seconds, std::string& why) {
    const GameController* gc = GameController::Instance.get();
    const CustomButton* button = nullptr;
    for (const CustomButton* b : engine::FindObjectsOfType<CustomButton>())
        if (b->mButtonName == "Hint") button = b;
    const engine::RectBox* rect = button ? button->GetComponent<engine::RectBox>() : nullptr;
    if (!rect) {
        why = "no active hint button with a rect";
        return -1;
    }
    // A hint from the level's start walks the level's own way: the head ends on walk square
    // planned - 1.
    const auto planned = static_cast<std::int32_t>(PlanHint(*gc->grid).ahead.size());

    // HintStarted and HintEnded keep their subscribers over scene loads: these go again below.
    int started = 0, ended = 0;
    ActionController::HintStarted.Add(&started, "autoplay", [&started] { ++started; });
    ActionController::HintEnded.Add(&ended, "autoplay", [&ended] { ++ended; });
    struct Unsubscribe {
        int* s;
        int* e;
        ~Unsubscribe() {
            ActionController::HintStarted.Remove(s, "autoplay");
            ActionController::HintEnded.Remove(e, "autoplay");
        }
    } unsubscribe{&started, &ended};

    bot_.PressScreen(rect->frame().Center());
    bot_.Release();
    const bool resumed = StepUntil(
        [&] {
            const InputController* input = engine::FindObjectOfType<InputController>();
            return ended > 0 && Playable() && input && !input->isHintPlaying;
        },
        seconds);
    if (!resumed) {
        why = "the hint " +
              std::string(started ? "started but did not end with input resumed" : "never started");
        return -1;
    }
    if (started != 1 || ended != 1) {
        why = "hint raised " + std::to_string(started) + " starts and " + std::to_string(ended) +
              " ends";
        return -1;
    }
    const int k = WalkSquaresHinted(*gc->grid);
    if (k < 1 || k != planned) {
        const Square head = gc->grid->Rules().Head();
        why = "after the hint the head is on " + SquareText(head) + ", walk square " +
              std::to_string(k - 1) + ", not walk square " + std::to_string(planned - 1);
        return -1;
    }
    return k;
}

int FlowBot::WalkSquaresHinted(const Grid& grid) {
    if (!grid.snakeHead || !grid.allSnakePos) return -1;
    // The head's square tells how far along the walk the hint took it.
    const std::vector<Square> walk = rules::SolutionWalk(*grid.allSnakePos);
    const Square head = grid.Rules().Head();
    int k = -1;
    for (std::size_t j = 0; j < walk.size(); ++j)
        if (walk[j] == head) k = static_cast<int>(j) + 1;
    return k;
}

bool FlowBot::Boot(int level, std::string& why) {
    PlayerData::SetLevelNumber(level);
    RegisterGame();
    h_.engine.LoadSceneNow(kBootSceneName);
    if (!StepUntil(Playable, 10)) {
        why = "the boot scene never reached a playable level " + std::to_string(level);
        return false;
    }
    return true;
}

LevelResult FlowBot::PlayCurrent(const FlowOptions& options) {
    const int number = PlayerData::LevelNumber();
    const int startFrames = bot_.frames();
    LevelResult result;
    result.level = number;
    auto fail = [&](const std::string& what) {
        result.won = false;
        result.detail = "level " + std::to_string(number) + " frame " +
                        std::to_string(bot_.frames()) + ": " + what;
        result.frames = bot_.frames() - startFrames;
        return result;
    };
    const GameController* gc = GameController::Instance.get();
    if (!Playable() || !gc->grid->allSnakePos) return fail("the scene is not playable");
    // Held by a reference that empties when the controller goes: the next one may be made at
    // the same address.
    const engine::Ref<GameController> before = GameController::Instance;

    // The level the game controller built, with the snake list it handed to the board.
    CoilLevel level(number);
    level.snake = gc->grid->allSnakePos;
    int hintCells = -1;
    const HintStarter* starter = gc->grid->GetComponent<HintStarter>();
    if (starter && starter->hintsShown > 0) {
        // The level's start ran the hint again (the player asked for it on this level before
        // and has not won it since): play on from where it left the head once it has ended.
        if (!StepUntil(
                [] {
                    const InputController* input = engine::FindObjectOfType<InputController>();
                    return Playable() && input && !input->isHintPlaying;
                },
                options.levelTimeout))
            return fail("the hint the level started with did not end");
        hintCells = WalkSquaresHinted(*gc->grid);
        // A tail drag may have backed the snake out to its start since.
        const Vec2i start = gc->grid->allSnakePos->front()->vector;
        if (hintCells < 1 && gc->grid->Rules().Head() == Square{start.x, start.y}) hintCells = 0;
        if (hintCells < 0) return fail("after the level's own hint the head is off the walk");
    } else if (options.hint && number != 1) {
        std::string why;
        hintCells = RunHint(options.levelTimeout, why);
        if (hintCells < 0) return fail(why);
    }
    result = bot_.Play(level, Options{false, options.step, std::max(hintCells, 0), options.keys});
    result.hintCells = hintCells;
    if (!result.won) return result;

    const int next = NextLevel(number);
    if (!StepUntil([&] { return PlayerData::LevelNumber() == next; }, 1))
        return fail("the win did not store level " + std::to_string(next));
    if (!StepUntil([&] { return GameController::Instance.get() != before.get() && Playable(); },
                   options.levelTimeout))
        return fail("no playable reload after the win (fading " +
                    std::string(Initiate::areWeFading ? "yes" : "no") + ", dialogs " +
                    std::to_string(Dialog::activeDialogs.size()) + ")");
    result.frames = bot_.frames() - startFrames;
    return result;
}

bool FlowBot::StepUntilAnswered(const std::function<bool()>& done, double realSeconds) {
    // Answers come from a real server in real time, so this wait is in wall-clock time; game
    // frames go on meanwhile so the answers are taken in.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(realSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        bot_.Settle(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void FlowBot::ReportRanks() {
    // The progress dialog asks the service again when it opens; its message shows the answer.
    Dialog::OpenDialog("ProgressInfo");
    if (!StepUntilAnswered([] { return RankReporter::InFlight() == 0; }, 60))
        std::printf("rank: the service's answers did not come within 60 s\n");
    const ProgressInfoDialog* dialog = engine::FindObjectOfType<ProgressInfoDialog>();
    std::printf("rank: player %s allPlayers %d playersAhead %d\n",
                PlayerData::RankPlayerId().c_str(), PlayerData::AllPlayers(),
                PlayerData::PlayersAhead());
    std::printf("rank: progress dialog: %s\n",
                dialog && dialog->info ? dialog->info->text.c_str() : "(none)");
    Dialog::CloseAllDialogs();
}

int RunFlow(const FlowOptions& options) {
    engine::HeadlessEngine headless;
#ifndef __EMSCRIPTEN__
    // Real requests, for a run with INKWORM_RANK_URL set.
    engine::CurlWebTransport webTransport;
#endif
    FlowBot flow(headless);
    const std::int64_t total = std::int64_t{options.to} - options.from + 1;
    std::string why;
    if (!flow.Boot(options.from, why)) {
        std::printf("boot: %s\n", why.c_str());
        std::printf("won 0/%lld levels\n", static_cast<long long>(total));
        return 1;
    }
    std::int64_t won = 0;
    // Counted in 64 bits: a range ending on the last level must stop there, not wrap around.
    for (std::int64_t next = options.from; next <= options.to; ++next) {
        const int level = static_cast<int>(next);
        const LevelResult r = flow.PlayCurrent(options);
        if (r.won) {
            ++won;
            if (r.hintCells >= 0)
                std::printf("level %d: hint ran (k=%d), won (%d segments, %d frames)\n", r.level,
                            r.hintCells, r.segments, r.frames);
            else
                std::printf("level %d: won (%d segments, %d frames)\n", r.level, r.segments,
                            r.frames);
        } else {
            std::printf("level %d: LOST: %s\n", level, r.detail.c_str());
            break;  // the game stays on a level it did not win
        }
    }
    std::printf("won %lld/%lld levels\n", static_cast<long long>(won),
                static_cast<long long>(total));
    if (!RankReporter::ServiceUrl().empty()) flow.ReportRanks();

    // What a new process would find on disk.
    engine::Preferences::Reload();
    const int stored = PlayerData::LevelNumber();
    const int expected = NextLevel(options.to);
    const bool storedRight = stored == expected;
    if (!storedRight) std::printf("stored level %d after the run, expected %d\n", stored, expected);
    return won == total && storedRight ? 0 : 1;
}

}  // namespace inkworm::autoplay
