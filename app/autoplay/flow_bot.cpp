// flow_bot.cpp: the --flow mode of the autoplay bot: the real boot and play scene, with the
// game controller judging each level and the fade carrying the game to the next.
#include "app/autoplay/flow_bot.hpp"

#include <cstdio>

#include "engine/core/find.hpp"
#include "engine/services/preferences.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/snake/input_controller.hpp"
#include "game/ui/dialog.hpp"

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
    const GameController* before = gc;

    // The level the game controller built, with the snake list it handed to the board.
    CoilLevel level(number);
    level.snake = gc->grid->allSnakePos;
    result = bot_.Play(level, Options{false, options.step});
    if (!result.won) return result;

    if (!StepUntil([&] { return PlayerData::LevelNumber() == number + 1; }, 1))
        return fail("the win did not store level " + std::to_string(number + 1));
    if (!StepUntil([&] { return GameController::Instance.get() != before && Playable(); },
                   options.levelTimeout))
        return fail("no playable reload after the win (fading " +
                    std::string(Initiate::areWeFading ? "yes" : "no") + ", dialogs " +
                    std::to_string(Dialog::activeDialogs.size()) + ")");
    result.frames = bot_.frames() - startFrames;
    return result;
}

int RunFlow(const FlowOptions& options) {
    engine::HeadlessEngine headless;
    FlowBot flow(headless);
    std::string why;
    if (!flow.Boot(options.from, why)) {
        std::printf("boot: %s\n", why.c_str());
        std::printf("won 0/%d levels\n", options.to - options.from + 1);
        return 1;
    }
    int won = 0;
    for (int level = options.from; level <= options.to; ++level) {
        const LevelResult r = flow.PlayCurrent(options);
        if (r.won) {
            ++won;
            std::printf("level %d: won (%d segments, %d frames)\n", r.level, r.segments, r.frames);
        } else {
            std::printf("level %d: LOST: %s\n", level, r.detail.c_str());
            break;  // the game stays on a level it did not win
        }
    }
    const int total = options.to - options.from + 1;
    std::printf("won %d/%d levels\n", won, total);

    // What a new process would find on disk.
    engine::Preferences::Reload();
    const int stored = PlayerData::LevelNumber();
    const bool storedRight = stored == options.to + 1;
    if (!storedRight)
        std::printf("stored level %d after the run, expected %d\n", stored, options.to + 1);
    return won == total && storedRight ? 0 : 1;
}

}  // namespace inkworm::autoplay
