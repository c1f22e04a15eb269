// autoplay_bot.hpp: a bot that plays levels of the headless game the way a player would: it
// presses on the snake's head, moves the pointer in small steps along the level's solution
// walk, releases, and reads the board's judgement.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.hpp"
#include "game/levels/coil_level.hpp"

namespace inkworm {
class Grid;
}

namespace inkworm::autoplay {

struct Options {
    // Before the winning run, walk the head most of the way, back the snake out by the tail
    // along its whole trail, and check that the board is empty again.
    bool undo = false;
    // World units the pointer moves per frame (kept well below one unit of the drag anchor).
    float step = 0.2f;
    // Walk squares the head has been taken through already (by the hint): it stands on walk
    // square walkDone - 1 and the drag goes on from walk square walkDone.
    int walkDone = 0;
    // Play by key presses alone (arrows and WASD for the head, Shift+arrow, Backspace and Z
    // for the tail) instead of the pointer.
    bool keys = false;
};

struct LevelResult {
    int level = 0;
    bool won = false;
    int segments = 0;
    int frames = 0;
    // Walk squares the hint took the head through before the bot played, -1 when none ran.
    int hintCells = -1;
    // What broke, with the frame and the state, when the level was not won.
    std::string detail;
};

// The walk the generator laid: the head's squares, in order, from the one it enters first
// (the tail's destination) to its last (the head's own destination).
std::vector<Vec2i> SolutionWalk(const CoilLevel& level);

// Once per process: the game's registration and a preference store kept in memory.
void PrepareProcess();

class Bot {
  public:
    explicit Bot(engine::HeadlessEngine& headless) : h_(headless) {}

    // Loads the board scene afresh (the hub cleared first, as the game's scene loads do) and
    // builds the level into it; the game flow's own start-up stays out of the way.
    inkworm::Grid* LoadLevel(const CoilLevel& level);
    // Plays a level built by LoadLevel; the result says whether the grid judged it won.
    LevelResult Play(const CoilLevel& level, const Options& options);
    // Loads and plays.
    LevelResult Run(int number, const Options& options);

    // Pointer gestures in world coordinates through the main camera; each moves one frame.
    void PressAt(glm::vec2 world);
    void MoveTo(glm::vec2 world);
    // Moves from the pointer's place through every point in steps of at most `step`.
    void DragThrough(const std::vector<glm::vec2>& points, float step);
    void Release();
    // A press straight at a screen point (a button's rect), one frame.
    void PressScreen(glm::vec2 screen);
    void Settle(int frames = 20);
    // Presses and releases `key` (with Shift held when `shift`), a frame each, once the game
    // takes input again (no pause, no hint); false when it never did.
    bool PressKey(engine::Key key, bool shift = false);
    glm::vec2 pointer() const { return pointer_; }
    // Called after every frame the bot steps (the monkey checks the game's state there).
    std::function<void()> onFrame;
    int frames() const { return frames_; }

  private:
    void Step();
    // Walks the head by keys through `squares`, one key per square; empty when all were
    // taken, else what went wrong.
    std::string KeyWalk(const std::vector<Vec2i>& squares);
    // Backs the tail out by keys along `squares` (the tail's former squares, newest first).
    std::string KeyBackOut(const std::vector<Vec2i>& squares);
    std::string Describe(const std::string& what) const;

    engine::HeadlessEngine& h_;
    glm::vec2 pointer_{0, 0};
    int frames_ = 0;
    int level_ = 0;
};

}  // namespace inkworm::autoplay
